// Creates the application, installs the platform and hands over to start-up.
#include <QApplication>
#include <cstdio>

#include "browse/frmDirwarden.h"
#include "core/MainWindowLink.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/LinuxSystemServices.h"

namespace {

// Without a network the program still starts; every directory call then fails and the
// windows report it.
void installPlatform() {
    platform::win32::installSystemServices();
    try {
        platform::installEmbeddedNetwork(platform::defaultNetworkPath());
    } catch (const directory::DirError& e) {
        std::fprintf(stderr, "dirwarden: the network cannot be opened: %s\n",
                     qPrintable(e.description()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    installPlatform();

    bool shown = false;
    modMain::SetMainWindow(
        {[](const QString& version) { frmDirwarden::instance().SetAdsiVer(version); },
         [](const QString& osText) { frmDirwarden::instance().SetOS_Text(osText); },
         [&shown] {
             frmDirwarden::instance().show();
             shown = true;
         }});
    modMain::Main();
    // Main shows nothing when a check failed; the program then ends.
    const int result = shown ? app.exec() : 0;
    frmDirwarden::destroyInstance();
    return result;
}

// Creates the application, reads the command line, installs the platform and hands over to
// start-up.
#include <QApplication>
#include <optional>

#include "app/AdminWindowRegistry.h"
#include "app/FileIcon.h"
#include "app/FontDatabaseWarmUp.h"
#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/Install.h"
#include "ui/gui/QtShellServices.h"
#include "ui/gui/QtToolkit.h"

int main(int argc, char** argv) {
    // Help, the version and a mistake need no display, and the toolkit needs one to start.
    if (const std::optional<int> status = platform::answerCommandLine(argc, argv)) return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    // Qt has taken its own options (-platform, -style ...) out of the arguments by now.
    if (const std::optional<int> status = platform::applyCommandLine(app.arguments()))
        return *status;
    const app::FontDatabaseWarmUp fonts;
    // The desktop matches the windows to the desktop entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dirwarden.Dirwarden"));
    QApplication::setWindowIcon(app::fileIcon(platform::dataFolder() + "/icons/dirwarden-256.png"));
    platform::installDefaultPlatform("dirwarden");
    ui::installQtToolkit();
    ui::installQtShellServices();
    app::registerAdminWindows();

    bool shown = false;
    modMain::SetMainWindow(frmDirwarden::startUpLink([&shown] { shown = true; }));
    modMain::Main();
    // Main shows nothing when a check failed; the program then ends.
    const int result = shown ? app.exec() : 0;
    frmDirwarden::destroyInstance();
    return result;
}

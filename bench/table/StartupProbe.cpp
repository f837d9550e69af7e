// Starts Dirwarden the way its main() does, on the offscreen platform, writes a line as soon
// as the main window has been shown and drawn (what a user waits for at start-up), and ends.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/AdminWindowRegistry.h"
#include "app/FileIcon.h"
#include "app/FontDatabaseWarmUp.h"
#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "platform/DataFolder.h"
#include "platform/Install.h"
#include "ui/gui/QtShellServices.h"
#include "ui/gui/QtToolkit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    const app::FontDatabaseWarmUp fonts;
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dirwarden.Dirwarden"));
    QApplication::setWindowIcon(app::fileIcon(platform::dataFolder() + "/icons/dirwarden-256.png"));
    platform::installDefaultPlatform("dirwarden");
    ui::installQtToolkit();
    ui::installQtShellServices();
    app::registerAdminWindows();
    bool shown = false;
    modMain::SetMainWindow(frmDirwarden::startUpLink([&shown] { shown = true; }));
    modMain::Main();
    if (!shown) return 1;
    // Drawn before the end, as the limit's window is: its fonts loaded, its texts shaped.
    frmDirwarden::instance().grab();
    // What a user waits for ends here; the benchmark stops its clock at this line.
    std::puts("shown");
    std::fflush(stdout);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int result = app.exec();
    frmDirwarden::destroyInstance();
    return result;
}

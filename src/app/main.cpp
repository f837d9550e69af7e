// Creates the application, installs the platform and hands over to start-up.
#include <QApplication>

#include "app/AdminWindowRegistry.h"
#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "platform/Install.h"
#include "ui/gui/QtToolkit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    platform::installDefaultPlatform("dirwarden");
    ui::installQtToolkit();
    app::registerAdminWindows();

    bool shown = false;
    modMain::SetMainWindow(frmDirwarden::startUpLink([&shown] { shown = true; }));
    modMain::Main();
    // Main shows nothing when a check failed; the program then ends.
    const int result = shown ? app.exec() : 0;
    frmDirwarden::destroyInstance();
    return result;
}

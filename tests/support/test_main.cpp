// Every test program runs with a QApplication on the offscreen platform, a fixed locale,
// this machine's system services and the scripted toolkit hook available.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <ctime>

#include "app/AdminWindowRegistry.h"
#include "platform/win32/LinuxSystemServices.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "ui/gui/QtToolkit.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Dates and times are shown in the zone of the machine; the expectations are in UTC,
    // also when a test program is run by hand.
    qputenv("TZ", "UTC");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // The machine's own services (version record, computer name, controller lookup, error
    // texts); a test that needs another machine installs its own and puts these back.
    platform::win32::installSystemServices();
    ui::installQtToolkit();
    testsupport::installStrictUi();
    app::registerAdminWindows();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installMainWindowReset();
    return RUN_ALL_TESTS();
}

// Every test program runs with a QApplication on the offscreen platform, a fixed locale,
// this machine's system services and the scripted toolkit hook available.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "platform/win32/LinuxSystemServices.h"
#include "support/MainWindowDriver.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // The machine's own services (version record, computer name, controller lookup, error
    // texts); a test that needs another machine installs its own and puts these back.
    platform::win32::installSystemServices();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installMainWindowReset();
    return RUN_ALL_TESTS();
}

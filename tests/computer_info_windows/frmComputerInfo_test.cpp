// The Computer Info window: a computer's directory data over the sessions and open resources
// of its file server.
#include "computer_info/frmComputerInfo.h"
#include "InfoWindowTest.h"
#include "browse/frmDirwarden.h"
#include "browse/frmSelectWMI.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "support/MainWindowDriver.h"

#include <QRadioButton>

using namespace infotest;

namespace {

// The window is destroyed before the network and the scripted dialogs of the base class, so it can
// still reach them while it closes.
class ComputerInfoWindow : public InfoWindowTest {
  protected:
    frmComputerInfo window;
    // The expected lists in the tests follow this order, so both must be changed together.
    QStringList labels() const {
        QStringList texts;
        for (QLabel* l :
             {window.lblProcessor, window.lblProcessorCount, window.lblOS, window.lblOS_Version,
              window.lblOwner, window.lblDivision, window.lblADsClass, window.lblADsPath})
            texts.append(l->text());
        return texts;
    }
    // Binds the same path as the window is expected to bind and builds the message from the error
    // that comes back, so the tests need not spell out the directory's wording.
    static QString bindError(const QString& path) {
        try {
            directory::ADsGetObject(path);
        } catch (const directory::DirError& e) {
            return QStringLiteral("Error: ") + e.description();
        }
        // Reached only if the path could be bound. The empty text then matches no error message,
        // and the test that expects one fails.
        return QString();
    }
};

}  // namespace

TEST_F(ComputerInfoWindow, AWinNTComputerWithItsSessionsAndResources) {
    open(window, kSales, "[FS1]");
    EXPECT_EQ(window.windowTitle(), "Computer Info For: FS1");
    EXPECT_EQ(labels(), (QStringList{"x86 Family 6 Model 8", "2", "Windows NT Server", "4.0",
                                     "Sales IT", "", "Computer", "WinNT://SALES/FS1"}));
    // The sessions come from the file server under the computer, not from the computer object that
    // fills the labels above.
    EXPECT_EQ(entries(window.lstSessions),
              (QStringList{"BOSS\\WS3 [Connect Time: O hours, 0 minutes, 0 seconds]",
                           "JO\\WS2 [Connect Time: 1 hours, 2 minutes, 5 seconds]"}));
    EXPECT_EQ(entries(window.lstResources),
              (QStringList{"11 [Path: D:\\Sales\\plan.xls]  [User: jo]  [Lock Count: 2]",
                           "12 [Path: \\PIPE\\spoolss]  [User: None]  [Lock Count: 0]",
                           "13 [Path: D:\\Sales\\secret.doc]  [User: ?????]  [Lock Count: 0]"}));
}

TEST_F(ComputerInfoWindow, AnLdapDomainShowsItsOwnObjectAndTheChosenComputersSessions) {
    open(window, kCorp, kApp1);
    EXPECT_EQ(window.windowTitle(), "Computer Info For: " + kApp1);
    EXPECT_EQ(window.lblProcessor->text(), "Not supported in LDAP");
    EXPECT_EQ(window.lblProcessorCount->text(), "Not supported in LDAP");
    // The labels describe the domain object while the sessions below belong to APP1, so the two
    // halves of the window come from different objects here.
    EXPECT_EQ(window.lblADsPath->text(), kCorp);
    EXPECT_EQ(window.lblOS->text(), "");
    EXPECT_EQ(entries(window.lstSessions),
              QStringList{"ANN\\PC9 [Connect Time: 25 hours, 1 minutes, 1 seconds]"});
    EXPECT_EQ(window.lstResources->count(), 0);
}

TEST_F(ComputerInfoWindow, WhatCannotBeReadIsReportedOnceAndTheWindowStaysUsable) {
    // A computer without a file server: its own data still shows.
    ui.expectMessage(bindError("WinNT://SALES/BARE/LanmanServer"));
    open(window, kSales, "BARE");
    EXPECT_EQ(window.lblADsPath->text(), "WinNT://SALES/BARE");
    EXPECT_EQ(window.lstSessions->count(), 0);
    window.close();

    // A computer that is not there at all.
    frmComputerInfo other;
    // Here the computer itself cannot be bound. The class after the comma limits the binding to
    // computer objects and is part of the path the window asks for.
    ui.expectMessage(bindError("WinNT://SALES/NOPE,computer"));
    open(other, kSales, "NOPE");
    EXPECT_EQ(other.windowTitle(), "Computer Info For: NOPE");
    EXPECT_EQ(other.lblADsPath->text(), "");
    // A failed load must not close the window or block it: it stays visible and its Close button
    // still works.
    EXPECT_TRUE(other.isVisible());
    click(other.cmdClose);
    EXPECT_FALSE(other.isVisible());
}

// This test does not use the fixture, so it sets the local name itself and drives the shared main
// window instead of handing over a choice.
TEST(ComputerInfoFromMainWindow, TheAdsiChoiceOpensOneWindowThatFollowsTheChosenComputer) {
    modMain::SetEnvironment(false, true, QStringLiteral("WS9"));
    testsupport::TestNetwork net{testsupport::computerInfoNetwork()};
    testsupport::ScriptedUi ui;
    frmDirwarden& main = frmDirwarden::instance();
    main.show();
    // Choosing the domain brings up this note, so it has to be scripted before the choice is made.
    ui.expectMessageStartingWith("Note: We can determine the PDC");
    testsupport::chooseDomain(kSales);
    // Each call scripts one dialog only, so it must be repeated before every click on the button
    // that opens it. The second option button is the one that leads to the directory window.
    auto chooseAdsi = [&ui] {
        ui.expectDialog<frmSelectWMI>([](frmSelectWMI& d) {
            QTest::mouseClick(d.optWmiSelect[1], Qt::LeftButton);
            QTest::mouseClick(d.findChild<QAbstractButton*>("cmdOK"), Qt::LeftButton);
        });
    };
    testsupport::chooseComputer("[FS1]");
    chooseAdsi();
    click(main.cmdAdminComputers);
    ASSERT_NE(frmComputerInfo::current(), nullptr);
    EXPECT_EQ(frmComputerInfo::current()->lblADsPath->text(), "WinNT://SALES/FS1");

    testsupport::chooseComputer("WS2");
    chooseAdsi();
    click(main.cmdAdminComputers);
    // The second click reuses the window of the first, so the main window still has just one child
    // of this type.
    EXPECT_EQ(main.findChildren<frmComputerInfo*>().size(), 1);
    frmComputerInfo& window = *frmComputerInfo::current();
    EXPECT_EQ(window.windowTitle(), "Computer Info For: WS2");
    EXPECT_EQ(window.lblOS->text(), "Windows NT Workstation");
    // FS1 filled this label and WS2 has no value for it, so the reused window must clear what it
    // showed before.
    EXPECT_EQ(window.lblProcessor->text(), "");
    EXPECT_EQ(window.lstSessions->count(), 0);
}

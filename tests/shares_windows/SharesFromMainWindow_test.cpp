// The Shares window as the main window's Shares button opens it: shares may be changed on this
// computer only.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "shares/ShareNetworks.h"
#include "shares/frmShares.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"

using namespace sharestest;

namespace {

// Takes the user's way to the Shares window: choose a domain, choose a computer, press the button.
// The window's read-only state then follows from comparing that computer with the local name.
class SharesFromMainWindow : public ::testing::Test {
  protected:
    // The Shares window for the entry, with this computer called local.
    frmShares& openFor(const QString& domain, const QString& entry, const QString& local) {
        // Set before the button is pressed, because the window decides on read-only while it
        // opens.
        modMain::SetEnvironment(false, true, local);
        frmDirwarden& main = frmDirwarden::instance();
        main.show();
        testsupport::chooseDomain(domain);
        testsupport::chooseComputer(entry);
        QTest::mouseClick(main.cmdAdminShares, Qt::LeftButton);
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_NE(frmShares::current(), nullptr);
        return *frmShares::current();
    }

    testsupport::TestNetwork net{shareNetwork()};
    testsupport::ScriptedUi ui;
};

}  // namespace

TEST_F(SharesFromMainWindow, TheLocalComputerOfEitherProviderMayBeChanged) {
    const struct {
        QString domain;
        QString entry;
        QString local;
        bool readOnly;
        QString firstShare;
    } cases[] = {
        {kNtDomain, "[FS1]", "fs1", false, "Payroll$"},
        {kNtDomain, "[FS1]", "WS99", true, "Payroll$"},
        {kNtDomain, "HERE", "HERE", false, "Temp"},
        {kAdDomain, kAdComputer, "ws01", false, "Drop"},
        {kAdDomain, kAdComputer, "FS1", true, "Drop"},
    };
    for (const auto& c : cases) {
        ui.expectMessageStartingWith(c.domain == kNtDomain ? "Note: We can determine"
                                                           : "Note: The only easy way");
        frmShares& window = openFor(c.domain, c.entry, c.local);
        EXPECT_EQ(window.lblReadOnly->isVisible(), c.readOnly) << c.entry.toStdString();
        EXPECT_EQ(window.cmdAddShare->isEnabled(), !c.readOnly) << c.entry.toStdString();
        ASSERT_GT(window.lstShares->count(), 0);
        EXPECT_EQ(window.lstShares->text(0), c.firstShare);
        EXPECT_EQ(window.lstShares->currentRow(), 0);
    }
    EXPECT_EQ(frmDirwarden::instance().findChildren<frmShares*>().size(), 1);
}

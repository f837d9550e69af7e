#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "SharesWindowTest.h"
#include "core/modAPI_Error.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/Installed.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/StoredObject.h"

using namespace sharestest;

namespace {

// A value as the server keeps it, also one the running account is refused.
QString storedBehindTheRefusal(const QString& share, const QString& property) {
    // Goes to the stored attributes directly, past the access check that makes ShareInfo answer
    // "Access Denied". Binding the share serves only to find the id of its row.
    auto net = platform::embedded::installedNetwork();
    const directory::ObjectPtr bound = net->bindWinNt("WinNT://SALES/FS1/LanmanServer/" + share);
    // Throws if the bound object is not one kept in the store, so a wrong path cannot pass as an
    // empty value.
    const auto& row = dynamic_cast<platform::embedded::StoredObject&>(*bound).row();
    return platform::embedded::Attributes::fromJson(net->store().attributes(row.id)).text(property);
}

}  // namespace

TEST_F(SharesWindowTest, ReadOnlyLeavesSecurityAndTheTextBoxesUsable) {
    // Read-only comes first because its check expects the original -1, which the second round
    // replaces with 9.
    for (bool readOnly : {true, false}) {
        open(kServer, readOnly);
        select("Public");
        EXPECT_EQ(window.windowTitle(), "Shares On: FS1");
        EXPECT_EQ(window.lblReadOnly->isVisible(), readOnly);
        EXPECT_EQ(window.lblReadOnly->text(), "Read-Only");
        for (QPushButton* change : {window.cmdAddShare, window.cmdDeleteShare, window.cmdUpdate})
            EXPECT_EQ(change->isEnabled(), !readOnly) << change->objectName().toStdString();
        EXPECT_TRUE(window.cmdSecurity->isEnabled());
        EXPECT_TRUE(window.txtShareDesc->isEnabled());
        EXPECT_TRUE(window.txtMaxUserCount->isEnabled());
        ui.expectMessage("Not implemented yet");
        window.cmdSecurity->click();
        // Enter reaches no disabled Update.
        window.txtMaxUserCount->setText("9");
        QTest::keyClick(window.txtMaxUserCount, Qt::Key_Return);
        EXPECT_EQ(stored("Public").MaxUserCount(), readOnly ? -1 : 9);
        window.close();
    }
}

TEST_F(SharesWindowTest, LoadShowsTheFirstShareAndRefusedValuesDisableTheirControls) {
    open(kServer, false);
    EXPECT_EQ(entries(), (QStringList{"Payroll$", "Public", "Quotes", "Vault"}));
    EXPECT_EQ(selected(), "Payroll$");
    EXPECT_EQ(window.lblFilePath->text(), "Access Denied");
    EXPECT_EQ(window.txtShareDesc->text(), "Access Denied");
    EXPECT_FALSE(window.lblFilePath->isEnabled());
    EXPECT_FALSE(window.txtShareDesc->isEnabled());
    select("Quotes");
    EXPECT_EQ(window.lblFilePath->text(), "D:\\Sales\\Quotes");
    EXPECT_EQ(window.txtShareDesc->text(), "Customer quotes");
    EXPECT_EQ(window.lblADsPath->text(), "WinNT://SALES/FS1/LanmanServer/Quotes");
    EXPECT_EQ(window.lblADsClass->text(), "FileShare");
    EXPECT_EQ(window.lblCurrUserCount->text(), "2");
    EXPECT_EQ(window.txtMaxUserCount->text(), "5");
    EXPECT_EQ(window.lblHostComputer->text(), "WinNT://SALES/FS1");
    // Payroll$ had switched both controls off, so choosing a readable share has to switch them on
    // again.
    EXPECT_TRUE(window.lblFilePath->isEnabled());
    EXPECT_TRUE(window.txtShareDesc->isEnabled());
    select("Public");
    // A maximum of -1 is shown as this text, and Update accepts the same text back as -1.
    EXPECT_EQ(window.txtMaxUserCount->text(), "Unlimited (-1)");
    select("Vault");
    EXPECT_FALSE(window.lblFilePath->isEnabled());
    EXPECT_TRUE(window.txtShareDesc->isEnabled());
}

TEST_F(SharesWindowTest, EnterUpdatesTheMaximumAsTyped) {
    // The text for no limit is recognised in any case and with spaces around it, and 0 counts as
    // no limit too. Text that is no number leaves the stored 5 alone, while 9 replaces it.
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {
        {"unlimited (-1)", -1},
        {"  UNLIMITED (-1)  ", -1},
        {"0", -1},
        {"abc", 5},
        {"", 5},
        {"9", 9},
    };
    open(kServer, false);
    for (const auto& c : cases) {
        // Chosen before the boxes are filled, because choosing a share overwrites them with its
        // stored values.
        select("Quotes");
        window.txtMaxUserCount->setText(QString::fromUtf8(c.typed));
        window.txtShareDesc->setText("Quotes of the year");
        // Enter in the description box works like the Update button and stores both boxes. A
        // maximum such as abc does not hold up the new description.
        QTest::keyClick(window.txtShareDesc, Qt::Key_Return);
        EXPECT_EQ(stored("Quotes").MaxUserCount(), c.stored) << c.typed;
        EXPECT_EQ(stored("Quotes").ShareDesc(), "Quotes of the year");
        // After a change the list is read again and its first share shown.
        EXPECT_EQ(selected(), "Payroll$");
        // Each case starts from a maximum of 5.
        select("Quotes");
        window.txtMaxUserCount->setText("5");
        window.cmdUpdate->click();
    }
}

TEST_F(SharesWindowTest, UpdateRefusedByTheServerOrOnAnUnreadableDescriptionKeepsTheShare) {
    open(kServer, false);
    select("Quotes");
    // A whole number, so the window passes it on and the refusal comes from the server.
    window.txtMaxUserCount->setText("-5");
    ui.expectMessage("Error Updating the Share, Quotes" + kLineBreak +
                     modAPI_Error::ApiErrorText(directory::err::E_INVALID_PARAMETER));
    window.cmdUpdate->click();
    EXPECT_EQ(stored("Quotes").MaxUserCount(), 5);
    // The text "Access Denied" is what the window shows, not a description to store.
    select("Payroll$");
    window.txtMaxUserCount->setText("4");
    window.cmdUpdate->click();
    EXPECT_EQ(stored("Payroll$").MaxUserCount(), 4);
    // Reading through the record would give "Access Denied" whatever is stored, so the value is
    // fetched behind the refusal.
    EXPECT_EQ(storedBehindTheRefusal("Payroll$", "Description"), "Pay");
}

TEST_F(SharesWindowTest, DeleteAsksAboutConnectedUsersAndRefillsTheList) {
    open(kServer, false);
    select("Public");
    const QString question = "There are 3 users conencted to this share. " + kLineBreak +
                             "Are you sure you want to delete the share?";
    ui.expectQuestion(question, false);
    window.cmdDeleteShare->click();
    EXPECT_TRUE(entries().contains("Public"));
    // Chosen again so that the second attempt does not depend on what the declined one left
    // selected.
    select("Public");
    ui.expectQuestion(question, true);
    window.cmdDeleteShare->click();
    EXPECT_EQ(entries(), (QStringList{"Payroll$", "Quotes", "Vault"}));
    EXPECT_EQ(selected(), "Payroll$");
    select("Vault");
    // No question is scripted here, so Vault has to go without one.
    window.cmdDeleteShare->click();
    EXPECT_EQ(entries(), (QStringList{"Payroll$", "Quotes"}));
}

TEST_F(SharesWindowTest, UpdateOrDeleteWithoutAChosenShareIsRefused) {
    open(kServer, false);
    QTest::mouseClick(window.lstShares->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      window.lstShares->visualRowRect(0).center());
    ASSERT_EQ(selected(), "");
    ui.expectMessage("Please select a share first.");
    window.cmdDeleteShare->click();
    ui.expectMessage("Please select a share first.");
    window.cmdUpdate->click();
    EXPECT_EQ(entries().size(), 4);
}

TEST_F(SharesWindowTest, AHandOverOfAnotherComputerListsThatOne) {
    open(kServer, false);
    core::HandOver here = testsupport::handOverFor(kNtDomain, kHere, false);
    here.UseDomain.reset();
    here.IsReadOnly = true;
    frmShares& shown = frmShares::open(nullptr, here);
    EXPECT_NE(&shown, &window);  // the test's window is not the program's single one
    EXPECT_EQ(shown.windowTitle(), "Shares On: HERE");
    EXPECT_EQ(shown.lstShares->count(), 1);
    EXPECT_TRUE(shown.lblReadOnly->isVisible());
    here.IsReadOnly = false;
    here.ComputerName = kServer;
    here.snapshot = testsupport::handOverFor(kNtDomain, kServer, false).snapshot;
    EXPECT_EQ(&frmShares::open(nullptr, here), &shown);
    EXPECT_EQ(shown.windowTitle(), "Shares On: FS1");
    EXPECT_EQ(shown.lstShares->count(), 4);
    EXPECT_FALSE(shown.lblReadOnly->isVisible());
    shown.close();
}

// What the window shows of its chosen share, and whether the two values that may be refused
// can be edited.
QStringList shareShown(const frmShares& w) {
    return {w.lblFilePath->text(),
            w.txtShareDesc->text(),
            w.lblADsPath->text(),
            w.lblADsClass->text(),
            w.lblCurrUserCount->text(),
            w.txtMaxUserCount->text(),
            w.lblHostComputer->text(),
            w.lblFilePath->isEnabled() ? "enabled" : "disabled",
            w.txtShareDesc->isEnabled() ? "enabled" : "disabled"};
}

TEST_F(SharesWindowTest, AWindowHandedAnotherChoiceLooksAsIfFreshlyLoadedThere) {
    open(kBare, false);
    const QStringList freshlyLoaded = shareShown(window);
    ASSERT_EQ(window.lstShares->count(), 0);
    ASSERT_EQ(freshlyLoaded.mid(0, 7).join(QString()), "");
    // Handed a computer without shares, with a share of another chosen, one it may read and
    // one it may not.
    for (const char* chosen : {"Quotes", "Payroll$"}) {
        frmShares& single =
            frmShares::open(nullptr, testsupport::handOverFor(kNtDomain, kServer, false));
        const int row = single.lstShares->findRow(QString::fromLatin1(chosen));
        ASSERT_GE(row, 0);
        QTest::mouseClick(single.lstShares->viewport(), Qt::LeftButton, {},
                          single.lstShares->visualRowRect(row).center());
        ASSERT_NE(single.lblADsPath->text(), "");
        frmShares::open(nullptr, testsupport::handOverFor(kNtDomain, kBare, false));
        EXPECT_EQ(single.windowTitle(), "Shares On: BARE");
        EXPECT_EQ(single.lstShares->count(), 0);
        EXPECT_EQ(shareShown(single), freshlyLoaded) << chosen;
        single.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SharesWindowTest, TheLastShareDeletedLeavesNothingOfItShown) {
    open(kHere, false);
    ASSERT_EQ(window.lblFilePath->text(), "/tmp");
    window.cmdDeleteShare->click();
    EXPECT_EQ(window.lstShares->count(), 0);
    EXPECT_EQ(shareShown(window).mid(0, 7).join(QString()), "");
}

// The Users and Groups windows act on the domain or computer they list, whatever the main
// window has chosen since, and the main window's buttons act only on a chosen entry.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/TypedViews.h"
#include "groups/frmGroups.h"
#include "support/HandOvers.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"
#include "users/cUsers.h"
#include "users/frmUsers.h"

namespace {

// The same names recur on purpose. SALES and WEST both hold alice, and Helpers exists both as a
// SALES group and as a local group of WS01, so an operation that went to the wrong place would
// still find something to delete. Only a check of both places shows which one was hit.
const char* const kTwoDomains = R"json(
{ "domains": [
    { "type": "nt", "name": "SALES", "pdc": "SALESPDC", "objects": [
        { "class": "user", "name": "alice", "password": "Alice-pass1" },
        { "class": "user", "name": "bob", "password": "Bob-pass1" },
        { "class": "group", "name": "Helpers",
          "attributes": { "groupType": -2147483646 } },
        { "class": "computer", "name": "SALESPDC" },
        { "class": "computer", "name": "WS01", "machine": {
            "groups": [ { "name": "Helpers", "attributes": { "groupType": 4 } } ] } } ] },
    { "type": "nt", "name": "WEST", "pdc": "WESTPDC", "objects": [
        { "class": "user", "name": "alice", "password": "Alice-pass1" },
        { "class": "computer", "name": "WESTPDC" } ] } ] }
)json";

// Binding is the test for existence: ADsGetObject throws DirError for a path it cannot bind, and
// that becomes false. An exception of another type is not caught and fails the test.
bool exists(const QString& path) {
    try {
        directory::ADsGetObject(path);
        return true;
    } catch (const directory::DirError&) {
        return false;
    }
}

QStringList entries(const ui::ListView* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->text(i);
    return texts;
}

void clickRow(ui::ListView* list, const QString& entry, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_EQ(list->texts().count(entry), 1) << entry.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualRowRect(list->findRow(entry)).center());
}

class ActsOnItsOwnChoice : public ::testing::Test {
  protected:
    // Members are constructed before this body runs, so the test network already stands when the
    // environment is set.
    ActsOnItsOwnChoice() { modMain::SetEnvironment(false, false, QStringLiteral("WS01")); }
    static frmDirwarden& main() { return frmDirwarden::instance(); }

    testsupport::TestNetwork net{QString::fromUtf8(kTwoDomains)};
    testsupport::ScriptedUi ui;
};

TEST_F(ActsOnItsOwnChoice, TheUsersWindowDeletesInTheDomainItListsAfterTheMainWindowMovedOn) {
    testsupport::chooseDomain(QStringLiteral("WinNT://SALES"));
    testsupport::chooseComputer(QStringLiteral("[SALESPDC]"));
    QTest::mouseClick(main().cmdAdminUsers, Qt::LeftButton);
    frmUsers* users = frmUsers::current();
    ASSERT_NE(users, nullptr);

    // The window was opened for SALES, and the main window now moves to WEST without handing
    // anything over again. From here on a delete that consulted the main window's choice would
    // reach WEST's alice.
    testsupport::chooseDomain(QStringLiteral("WinNT://WEST"));
    clickRow(users->lstUsers, QStringLiteral("alice"));
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled.
    ui.expectQuestion(QStringLiteral("Are you SURE you want to delete the user, 'alice'?"), true);
    QTest::mouseClick(users->cmdDeleteUser, Qt::LeftButton);

    // Both domains are checked, since a delete in the wrong one would also have raised the
    // question and removed an alice.
    EXPECT_FALSE(exists(QStringLiteral("WinNT://SALES/alice,user")));
    EXPECT_TRUE(exists(QStringLiteral("WinNT://WEST/alice,user")));
    EXPECT_EQ(entries(users->lstUsers), QStringList{QStringLiteral("bob")});
}

TEST_F(ActsOnItsOwnChoice, TheGroupsWindowShownAgainForTheDomainListsAndDeletesTheDomainsGroups) {
    testsupport::chooseDomain(QStringLiteral("WinNT://SALES"));
    testsupport::chooseComputer(QStringLiteral("WS01"));
    QTest::mouseClick(main().cmdAdminGroups, Qt::LeftButton);
    frmGroups* groups = frmGroups::current();
    ASSERT_NE(groups, nullptr);
    // For the workstation the local group appears under its plain name; the domain's group of the
    // same name is shown as [-Helpers-] further down.
    EXPECT_TRUE(entries(groups->lstAllGroups).contains(QStringLiteral("Helpers")));

    testsupport::chooseComputer(QStringLiteral("[SALESPDC]"));
    QTest::mouseClick(main().cmdAdminGroups, Qt::LeftButton);
    // The second click reuses the window that was listing WS01, so its list and its target must
    // both be replaced. A leftover target would make the delete below remove the workstation's
    // Helpers instead of the domain's.
    ASSERT_EQ(frmGroups::current(), groups);
    ASSERT_TRUE(entries(groups->lstAllGroups).contains(QStringLiteral("[-Helpers-]")))
        << entries(groups->lstAllGroups).join(u'|').toStdString();

    clickRow(groups->lstAllGroups, QStringLiteral("[-Helpers-]"));
    ui.expectQuestion(QStringLiteral("Are you sure you want to delete the group, Helpers?"), true,
                      ui::QuestionIcon::Question);
    QTest::mouseClick(groups->cmdDeleteGroup, Qt::LeftButton);
    EXPECT_FALSE(exists(QStringLiteral("WinNT://SALES/Helpers,group")));
    EXPECT_TRUE(exists(QStringLiteral("WinNT://SALES/WS01/Helpers,group")));
}

TEST_F(ActsOnItsOwnChoice, ADeselectedEntryLeavesTheButtonsDisabled) {
    for (const bool computer : {true, false}) {
        // Both choices are made anew in each round, because the round before ended with one of
        // them deselected. The enabled check that follows proves that the buttons really change
        // state.
        testsupport::chooseDomain(QStringLiteral("WinNT://SALES"));
        testsupport::chooseComputer(QStringLiteral("WS01"));
        ASSERT_TRUE(main().cmdAdminGroups->isEnabled());
        // A Ctrl+click on a selected row deselects it. The first round drops the computer and
        // keeps the domain, the second drops the domain, and either one must disable all six
        // buttons.
        if (computer)
            clickRow(main().lstComputers, QStringLiteral("WS01"), Qt::ControlModifier);
        else
            clickRow(main().lstDomains, QStringLiteral("WinNT://SALES"), Qt::ControlModifier);
        for (QPushButton* b :
             {main().cmdAdminUsers, main().cmdAdminGroups, main().cmdAdminComputers,
              main().cmdAdminServices, main().cmdAdminShares, main().cmdAdminPrinters})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString() << computer;
    }
}

// The 1100-character text is the argument meant to be refused, while the names and the password
// are ordinary. CreateUser must then report the error, return false and take back the account it
// had already saved.
TEST_F(ActsOnItsOwnChoice, ACreateRefusedAfterTheAccountWasSavedLeavesNoAccount) {
    cUsers users(testsupport::handOverFor(QStringLiteral("WinNT://SALES"),
                                          QStringLiteral("[SALESPDC]"), true)
                     .snapshot);
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    EXPECT_FALSE(users.CreateUser(QStringLiteral("WinNT://SALES"), QStringLiteral("SALESPDC"),
                                  QStringLiteral("newbie"), QStringLiteral("newbie"),
                                  QString(1100, u'x'), QStringLiteral("desc"),
                                  QStringLiteral("Newbie-pass1"), true));
    EXPECT_FALSE(exists(QStringLiteral("WinNT://SALES/newbie,user")));
}

TEST_F(ActsOnItsOwnChoice, AClickOnTheSelectedUserReadsItAgain) {
    frmUsers window;
    window.setHandOver(testsupport::handOverFor(QStringLiteral("WinNT://SALES"),
                                                QStringLiteral("[SALESPDC]"), true));
    window.show();
    clickRow(window.lstUsers, QStringLiteral("bob"));
    ASSERT_TRUE(window.chkAcctEnabled->isChecked());
    // Changed behind the window's back, as a refused change leaves the box showing what the
    // account does not hold.
    directory::IADsUser bob(directory::ADsGetObject(QStringLiteral("WinNT://SALES/bob,user")));
    // The setter changes this object's own copy of the properties; SetInfo writes it to the
    // directory, where the window can find it.
    bob.setAccountDisabled(true);
    bob->SetInfo();
    // bob is already the current row, so this click changes no selection. The box can only become
    // unchecked if the click itself makes the window read the account again.
    clickRow(window.lstUsers, QStringLiteral("bob"));
    EXPECT_FALSE(window.chkAcctEnabled->isChecked());
}

}  // namespace

/*
 * Opens the Groups window, selects a group, presses cmdAddUserToGroup and works the dialog from a
 * callback given to ScriptedUi. The callback must be registered before the click, because the
 * dialog runs inside that click; statements after the click see the window once the dialog has
 * ended. Additions are checked in the directory with isMember and in the window's own member list,
 * for an NT network with bare names and an Active Directory one with paths.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "Clicks.h"
#include "GroupNetworks.h"
#include "GroupsWindowTest.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "groups/frmAddUserToGroup.h"
#include "groups/frmGroups.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace groupstest;

namespace {

bool isMember(const QString& groupPath, const QString& memberPath) {
    return directory::IADsGroup(directory::ADsGetObject(groupPath)).IsMember(memberPath);
}

}  // namespace

using AddUserToGroupDialog = GroupsWindowTest;

class NtAddUserToGroup : public AddUserToGroupDialog {
  protected:
    // The base class has already built ui and window, and net is ready before this body runs. The
    // environment must be set before open, since showing the window loads the groups.
    NtAddUserToGroup() {
        modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
        open(kNtDomain, QStringLiteral("SALESPDC"), true);
    }
    testsupport::TestNetwork net{ntNetwork()};
};

TEST_F(NtAddUserToGroup, RepeatedAddsWithAFailureShownAndTheDialogStillOpen) {
    select(QStringLiteral("[-Staff-]"));
    ui.expectDialog<frmAddUserToGroup>([this](frmAddUserToGroup& dialog) {
        // The title carries the bare name, although the selected entry is "[-Staff-]".
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add User To Group: Staff"));
        QStringList users = entries(dialog.lstAllUsers);
        users.sort();
        EXPECT_EQ(users, (QStringList{QStringLiteral("alice"), QStringLiteral("bob"),
                                      QStringLiteral("carol")}));
        // Taken again in the list's own order, because the sorted copy above cannot give row
        // numbers.
        const QStringList before = entries(dialog.lstAllUsers);
        clickRow(dialog.lstAllUsers, before.indexOf(QStringLiteral("carol")));
        click(dialog.cmdAdd);
        EXPECT_TRUE(isMember(kNtDomain + QStringLiteral("/Staff,group"),
                             kNtDomain + QStringLiteral("/carol")));
        // carol is still selected after the first add, so a second click tries to add her again
        // and is refused.
        ui.expectMessage(QStringLiteral("Error: ") +
                         directory::err::describe(directory::err::E_MEMBER_IN_GROUP));
        click(dialog.cmdAdd);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(entries(dialog.lstAllUsers), before);
        // bob belonged to Staff from the start, so this refusal does not depend on the earlier
        // add.
        clickRow(dialog.lstAllUsers, before.indexOf(QStringLiteral("bob")));
        ui.expectMessage(QStringLiteral("Error: ") +
                         directory::err::describe(directory::err::E_MEMBER_IN_GROUP));
        click(dialog.cmdAdd);
        EXPECT_TRUE(dialog.isVisible());
        click(dialog.cmdExit);
        EXPECT_FALSE(dialog.isVisible());
    });
    click(window.cmdAddUserToGroup);
    // The window lists its groups again and shows the first one.
    EXPECT_EQ(window.lstAllGroups->currentRow(), 0);
    // The refill moved the selection to the first row, so Staff must be chosen again before its
    // members can be read.
    select(QStringLiteral("[-Staff-]"));
    EXPECT_EQ(
        entries(window.lstAllMembers),
        (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}));
}

TEST_F(NtAddUserToGroup, AddWithNoUserChosenShowsTheDirectorysRefusal) {
    select(QStringLiteral("Printing"));
    ui.expectDialog<frmAddUserToGroup>([this](frmAddUserToGroup& dialog) {
        // Focus alone makes an entry current without choosing it.
        dialog.lstAllUsers->selectionModel()->setCurrentIndex(dialog.lstAllUsers->rows().index(0),
                                                              QItemSelectionModel::NoUpdate);
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        click(dialog.cmdAdd);
        EXPECT_TRUE(dialog.isVisible());
    });
    click(window.cmdAddUserToGroup);
    select(QStringLiteral("Printing"));
    // bob alone shows that the refused add left the group's members as they were.
    EXPECT_EQ(entries(window.lstAllMembers), QStringList{QStringLiteral("bob")});
}

class AdAddUserToGroup : public AddUserToGroupDialog {
  protected:
    AdAddUserToGroup() {
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        open(kAdDomain, QStringLiteral("DC1"), true);
    }
    testsupport::TestNetwork net{adNetwork()};
};

TEST_F(AdAddUserToGroup, UsersAreListedAndAddedByPath) {
    const QString admins = adPath(QStringLiteral("CN=Domain Admins"));
    const QString bob = adPath(QStringLiteral("CN=Bob Jones"));
    select(admins);
    ui.expectDialog<frmAddUserToGroup>([&](frmAddUserToGroup& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add User To Group: Domain Admins"));
        const QStringList users = entries(dialog.lstAllUsers);
        // ASSERT_TRUE leaves just this callback when it fails, which keeps indexOf from handing
        // row -1 to clickRow.
        ASSERT_TRUE(users.contains(bob)) << users.join('|').toStdString();
        clickRow(dialog.lstAllUsers, users.indexOf(bob));
        click(dialog.cmdAdd);
        EXPECT_TRUE(isMember(admins, bob));
        // bob stays selected after a successful add, so the repeated click is a duplicate.
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        click(dialog.cmdAdd);
        EXPECT_TRUE(dialog.isVisible());
    });
    click(window.cmdAddUserToGroup);
}

// Built without a group, the dialog's title stops at the colon. No network is needed.
TEST(frmAddUserToGroupControls, CaptionsAndNames) {
    frmAddUserToGroup dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add User To Group:"));
    EXPECT_EQ(dialog.lblCaption->text(), QStringLiteral("Available Users:"));
    EXPECT_TRUE(dialog.cmdAdd->isDefault());
    for (const char* name : {"lblCaption", "lstAllUsers", "cmdAdd", "cmdExit"})
        EXPECT_EQ(dialog.findChild<QWidget*>(QString::fromLatin1(name))->accessibleDescription(),
                  QString::fromLatin1(name));
}

// The Groups window as the main window opens it, on an Active Directory domain, where groups
// are created and deleted through the WinNT container the main window keeps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Clicks.h"
#include "GroupNetworks.h"
#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "groups/ValueText.h"
#include "groups/cGroups.h"
#include "groups/frmAddGroup.h"
#include "groups/frmGroups.h"
#include "support/HandOvers.h"
#include "support/ListBoxDouble.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace groupstest;

namespace {
const QString kDc1 = QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example");
}  // namespace

// Drives the real main window to the state in which its Groups button can be used. The network and
// the scripted UI are members, so they exist before the constructor body shows the window and
// makes the choices.
class GroupsFromMainWindow : public ::testing::Test {
  protected:
    GroupsFromMainWindow() {
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        frmDirwarden::instance().show();
        // Scripted ahead of the two choices, because an expected message has to be known before
        // the code that shows it runs.
        ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
        testsupport::chooseDomain(kAdDomain);
        testsupport::chooseComputer(kDc1);
    }
    testsupport::TestNetwork net{adNetwork()};
    testsupport::ScriptedUi ui;
};

TEST_F(GroupsFromMainWindow, GroupsButtonOpensOneWindowThatAddsAndDeletesGroups) {
    click(frmDirwarden::instance().cmdAdminGroups);
    // The second click must reuse the window from the first; the child count below would be 2
    // otherwise.
    click(frmDirwarden::instance().cmdAdminGroups);
    EXPECT_EQ(frmDirwarden::instance().findChildren<frmGroups*>().size(), 1);
    ASSERT_NE(frmGroups::current(), nullptr);
    frmGroups& window = *frmGroups::current();
    ASSERT_TRUE(window.isVisible());
    // Three groups from CN=Users and one from OU=Sales.
    EXPECT_EQ(window.lstAllGroups->count(), 4);

    // The handler has to be registered before the click on Add, which is what opens the dialog. It
    // fills in the fields and presses OK, so the new group is expected in the list once that click
    // returns.
    ui.expectDialog<frmAddGroup>([](frmAddGroup& dialog) {
        EXPECT_FALSE(dialog.chkLocalGroup->isVisible());
        dialog.txtName->setText(QStringLiteral("Editors"));
        dialog.txtDesc->setText(QStringLiteral("Write the news"));
        click(dialog.cmdOK);
    });
    click(window.cmdAddGroup);
    // No container is named in the dialog, yet the group is expected in CN=Users, listed by its
    // full LDAP path.
    const QString editors = adPath(QStringLiteral("CN=Editors"));
    const int row = entries(window.lstAllGroups).indexOf(editors);
    // Stops here if the group is not listed, since -1 names no row that clickRow could click.
    ASSERT_NE(row, -1) << entries(window.lstAllGroups).join('|').toStdString();
    clickRow(window.lstAllGroups, row);
    EXPECT_EQ(window.lblDescription->text(), QStringLiteral("Write the news"));
    EXPECT_EQ(window.lblAccountName->text(), QStringLiteral("Editors"));

    // The question must quote the entry as listed, and the scripted answer true lets the deletion
    // proceed.
    ui.expectQuestion(QStringLiteral("Are you sure you want to delete the group, ") + editors +
                          QStringLiteral("?"),
                      true, ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    EXPECT_EQ(entries(window.lstAllGroups).indexOf(editors), -1);
    EXPECT_EQ(window.lstAllGroups->count(), 4);
}

// Mail List is used because it has links in both directions: it is a member of two groups and has
// Bob as its own member. Deleting it must clear both kinds.
TEST_F(GroupsFromMainWindow, DeletedGroupLeavesNoMembershipBehind) {
    click(frmDirwarden::instance().cmdAdminGroups);
    ASSERT_NE(frmGroups::current(), nullptr);
    frmGroups& window = *frmGroups::current();
    const QString mailList = adPath(QStringLiteral("CN=Mail List"));
    clickRow(window.lstAllGroups, entries(window.lstAllGroups).indexOf(mailList));
    ui.expectQuestion(QStringLiteral("Are you sure you want to delete the group, ") + mailList +
                          QStringLiteral("?"),
                      true, ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    ASSERT_EQ(entries(window.lstAllGroups).indexOf(mailList), -1);

    clickRow(window.lstAllGroups,
             entries(window.lstAllGroups).indexOf(adPath(QStringLiteral("CN=Helpdesk"))));
    // Helpdesk started with Domain Admins and Mail List, so one member is left.
    EXPECT_EQ(entries(window.lstAllMembers), QStringList{QStringLiteral("Domain Admins")});
    // Read from the directory itself, so a window that merely hides the stale link would not pass.
    // Bob was in Mail List and Sales Team; one value remains, and ValueText therefore adds no
    // separator.
    const directory::Variant bobsGroups =
        directory::ADsGetObject(adPath(QStringLiteral("CN=Bob Jones")))
            ->Get(QStringLiteral("memberOf"));
    EXPECT_EQ(groups::ValueText(bobsGroups),
              QStringLiteral("CN=Sales Team,OU=Sales,DC=corp,DC=example"));
}

TEST_F(GroupsFromMainWindow, AwkwardNamesRoundTripThroughTheQueryOrAreRefused) {
    struct Case {
        QString name;
        bool accepted;
    };
    // The last refused name is well formed but already taken; the other refused ones contain a
    // comma, a slash, quotes or a "CN=" prefix.
    const Case cases[] = {
        {QStringLiteral("#Leads"), true},         {QStringLiteral("O'Brien"), true},
        {QStringLiteral("Équipe Ünter"), true},   {QStringLiteral("  Night Shift "), true},
        {QStringLiteral("a,b"), false},           {QStringLiteral("x/y"), false},
        {QStringLiteral("say \"hi\""), false},    {QStringLiteral("CN=Domain Admins"), false},
        {QStringLiteral("Domain Admins"), false},
    };
    // The snapshot carries over what was chosen in the main window. A default-constructed cGroups
    // has no container to create groups in on this kind of domain and would refuse the accepted
    // names too.
    cGroups groups(testsupport::handOverFor(kAdDomain, kDc1, true).snapshot);
    for (const Case& c : cases) {
        // Queued per refused name, so that each refusal is matched with its own message.
        if (!c.accepted) ui.expectMessageStartingWith(QStringLiteral("Error adding a group: "));
        EXPECT_EQ(groups.AddGroup(c.name, c.name, QStringLiteral("odd"), kAdDomain,
                                  QStringLiteral("DC1"), true, false),
                  c.accepted)
            << c.name.toStdString();
    }
    testsupport::ListBoxDouble all;
    groups.EnumAllGroups(all, kAdDomain, QStringLiteral("DC1"), true);
    // Four groups from the network plus the four accepted names.
    EXPECT_EQ(all.ListCount(), 8);
    QStringList names;
    for (const QString& path : all.items) {
        // Every listed path binds again and names the group it was listed for.
        const QString name = groups.GetSamAccountName(path);
        names.append(name);
        testsupport::ListBoxDouble members;
        groups.GroupInfo(kAdDomain, QStringLiteral("DC1"), name, path, true, members);
        EXPECT_EQ(groups.AccountName(), name) << path.toStdString();
        EXPECT_EQ(directory::ADsGetObject(path)->Get(QStringLiteral("sAMAccountName")).toText(),
                  name);
    }
    // "Domain Admins" was refused as a duplicate but is still listed, because the network already
    // had it.
    for (const Case& c : cases)
        EXPECT_EQ(names.contains(c.name), c.accepted || c.name == QStringLiteral("Domain Admins"))
            << c.name.toStdString();
    // The refused attempt carried the description "odd"; the original text shows that it overwrote
    // nothing. The list passed for the members is reused, which is harmless because the names were
    // already collected.
    groups.GroupInfo(kAdDomain, QStringLiteral("DC1"), QStringLiteral("Domain Admins"), QString(),
                     true, all);
    EXPECT_EQ(groups.Description(), QStringLiteral("Administrators of the domain"));
}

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
#include "groups/frmAddGroup.h"
#include "groups/frmGroups.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace groupstest;

class GroupsFromMainWindow : public ::testing::Test {
  protected:
    GroupsFromMainWindow() {
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        frmDirwarden::instance().show();
        ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
        testsupport::chooseDomain(kAdDomain);
        testsupport::chooseComputer(
            QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example"));
    }
    testsupport::TestNetwork net{adNetwork()};
    testsupport::ScriptedUi ui;
};

TEST_F(GroupsFromMainWindow, GroupsButtonOpensOneWindowThatAddsAndDeletesGroups) {
    click(frmDirwarden::instance().cmdAdminGroups);
    click(frmDirwarden::instance().cmdAdminGroups);
    EXPECT_EQ(frmDirwarden::instance().findChildren<frmGroups*>().size(), 1);
    frmGroups& window = frmGroups::instance();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.lstAllGroups->count(), 4);

    ui.expectDialog([](QDialog& d) {
        auto& dialog = static_cast<frmAddGroup&>(d);
        EXPECT_FALSE(dialog.chkLocalGroup->isVisible());
        dialog.txtName->setText(QStringLiteral("Editors"));
        dialog.txtDesc->setText(QStringLiteral("Write the news"));
        click(dialog.cmdOK);
    });
    click(window.cmdAddGroup);
    const QString editors = adPath(QStringLiteral("CN=Editors"));
    const int row = entries(window.lstAllGroups).indexOf(editors);
    ASSERT_NE(row, -1) << entries(window.lstAllGroups).join('|').toStdString();
    clickRow(window.lstAllGroups, row);
    EXPECT_EQ(window.lblDescription->text(), QStringLiteral("Write the news"));
    EXPECT_EQ(window.lblAccountName->text(), QStringLiteral("Editors"));

    ui.expectQuestion(QStringLiteral("Are you sure you want to delete the group, ") + editors +
                          QStringLiteral("?"),
                      true, ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    EXPECT_EQ(entries(window.lstAllGroups).indexOf(editors), -1);
    EXPECT_EQ(window.lstAllGroups->count(), 4);
}

TEST_F(GroupsFromMainWindow, DeletedGroupLeavesNoMembershipBehind) {
    click(frmDirwarden::instance().cmdAdminGroups);
    frmGroups& window = frmGroups::instance();
    const QString mailList = adPath(QStringLiteral("CN=Mail List"));
    clickRow(window.lstAllGroups, entries(window.lstAllGroups).indexOf(mailList));
    ui.expectQuestion(QStringLiteral("Are you sure you want to delete the group, ") + mailList +
                          QStringLiteral("?"),
                      true, ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    ASSERT_EQ(entries(window.lstAllGroups).indexOf(mailList), -1);

    clickRow(window.lstAllGroups,
             entries(window.lstAllGroups).indexOf(adPath(QStringLiteral("CN=Helpdesk"))));
    EXPECT_EQ(entries(window.lstAllMembers), QStringList{QStringLiteral("Domain Admins")});
    const directory::Variant bobsGroups =
        directory::ADsGetObject(adPath(QStringLiteral("CN=Bob Jones")))
            ->Get(QStringLiteral("memberOf"));
    EXPECT_EQ(groups::ValueText(bobsGroups),
              QStringLiteral("CN=Sales Team,OU=Sales,DC=corp,DC=example"));
}

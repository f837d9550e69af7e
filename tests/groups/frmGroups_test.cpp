/*
 * Drives the Groups window through its list, buttons and labels, with message boxes, questions and
 * dialogs answered by ScriptedUi. Showing the window loads the groups and selects the first, which
 * in turn fills the labels and the member list; a deletion or an accepted add dialog repeats that
 * load. Environment and network must therefore be in place before open is called. The fixtures
 * cover an NT domain, a single NT computer and an Active Directory domain, which differ in how
 * entries are written and which labels have data.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Clicks.h"
#include "GroupNetworks.h"
#include "GroupsWindowTest.h"
#include "core/modMain.h"
#include "groups/GroupNames.h"
#include "groups/cGroups.h"
#include "groups/frmAddGroup.h"
#include "groups/frmGroups.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace groupstest;

namespace {

const QString kPdc = QStringLiteral("SALESPDC");

struct ShownLabels {
    QString description, type, memberOf, account, guid, path, cls;
};

// The values fill ShownLabels by position, so their order must match the order of its fields.
ShownLabels shown(const frmGroups& w) {
    return {w.lblDescription->text(), w.lblGroupType->text(), w.lblMemberOf->text(),
            w.lblAccountName->text(), w.lblGroupGUID->text(), w.lblADsPath->text(),
            w.lblADsClass->text()};
}

// The entry goes in unchanged. Callers pass the text the window should ask about: a bare name for
// a marked NT group, the full path for an LDAP one.
QString deleteQuestion(const QString& entry) {
    return QStringLiteral("Are you sure you want to delete the group, ") + entry +
           QStringLiteral("?");
}

}  // namespace

using GroupsWindow = GroupsWindowTest;

class NtGroupsWindow : public GroupsWindow {
  protected:
    // open is called from the body because net, a member of this class, does not exist while the
    // base class is being built.
    NtGroupsWindow() {
        modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
        open(kNtDomain, kPdc, true);
    }
    testsupport::TestNetwork net{ntNetwork()};
};

TEST_F(NtGroupsWindow, LoadSelectsAndShowsTheFirstGroup) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Administer Groups"));
    ASSERT_EQ(window.lstAllGroups->count(), 3);
    EXPECT_EQ(window.lstAllGroups->currentRow(), 0);
    // Which group comes first is left to the directory. The test takes whatever is in row 0 and
    // expects its path to end in the unmarked name, so "[-Staff-]" would need "/Staff".
    const QString first = window.lstAllGroups->text(0);
    EXPECT_TRUE(window.lblADsPath->text().endsWith(
        QStringLiteral("/") + groups::StripGlobalGroupMark(first), Qt::CaseInsensitive));
    EXPECT_EQ(window.lblAccountName->text(), QStringLiteral("Not available with WinNT provider"));
}

TEST_F(NtGroupsWindow, ClickingAGroupShowsItsRecordAndMembers) {
    clickRow(window.lstAllGroups, rowOf(QStringLiteral("[-Staff-]")));
    const ShownLabels labels = shown(window);
    EXPECT_EQ(labels.description, QStringLiteral("All staff"));
    EXPECT_EQ(labels.type, QStringLiteral("Global Group [Security Group]"));
    EXPECT_EQ(labels.memberOf, QStringLiteral("Not available with WinNT provider"));
    EXPECT_EQ(labels.account, QStringLiteral("Not available with WinNT provider"));
    EXPECT_FALSE(labels.guid.isEmpty());
    // Compared in lower case, so the capitals used in the path do not matter.
    EXPECT_EQ(labels.path.toLower(), QStringLiteral("winnt://sales/staff"));
    EXPECT_EQ(labels.cls, QStringLiteral("Group"));
    EXPECT_EQ(entries(window.lstAllMembers),
              (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
    // Every wait cursor raised while the record was loading must have been released again.
    EXPECT_EQ(ui.waitCursorsOpen(), 0);
}

TEST_F(NtGroupsWindow, DeletingAMarkedGroupAsksAboutTheBareName) {
    clickRow(window.lstAllGroups, rowOf(QStringLiteral("[-Staff-]")));
    // The question is scripted before the click and answered with yes. The marks of the entry must
    // not appear in it.
    ui.expectQuestion(deleteQuestion(QStringLiteral("Staff")), true, ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    EXPECT_EQ(rowOf(QStringLiteral("[-Staff-]")), -1);
    EXPECT_EQ(window.lstAllGroups->count(), 2);
    EXPECT_EQ(window.lstAllGroups->currentRow(), 0);
}

TEST_F(NtGroupsWindow, AnsweringNoChangesNothing) {
    const QStringList before = entries(window.lstAllGroups);
    const int row = rowOf(QStringLiteral("Printing"));
    clickRow(window.lstAllGroups, row);
    ui.expectQuestion(deleteQuestion(QStringLiteral("Printing")), false,
                      ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    EXPECT_EQ(entries(window.lstAllGroups), before);
    // A refill would select row 0, so the row is compared with the one Printing had before the
    // question.
    EXPECT_EQ(window.lstAllGroups->currentRow(), row);
    EXPECT_EQ(window.lblDescription->text(), QStringLiteral("May print"));
}

// A name is typed before each cancel, so a dialog wrongly taken as accepted would leave a visible
// "Never Made" group.
TEST_F(NtGroupsWindow, CancelledAddGroupAddsNothingAndDoesNotRefill) {
    const QStringList before = entries(window.lstAllGroups);
    const int row = rowOf(QStringLiteral("Printing"));
    clickRow(window.lstAllGroups, row);
    ui.expectDialog<frmAddGroup>([](frmAddGroup& dialog) {
        dialog.txtName->setText(QStringLiteral("Never Made"));
        click(dialog.cmdCancel);
    });
    click(window.cmdAddGroup);
    // Closed by its frame, the dialog is cancelled too.
    ui.expectDialog<frmAddGroup>([](frmAddGroup& d) {
        d.txtName->setText(QStringLiteral("Never Made"));
        d.close();
    });
    click(window.cmdAddGroup);
    EXPECT_EQ(entries(window.lstAllGroups), before);
    EXPECT_EQ(window.lstAllGroups->currentRow(), row);
}

TEST_F(NtGroupsWindow, AddedGroupIsListedAndTheFirstEntrySelected) {
    clickRow(window.lstAllGroups, rowOf(QStringLiteral("Printing")));
    ui.expectDialog<frmAddGroup>([](frmAddGroup& dialog) {
        // On a domain the choice between local and global is open to the user, so the box must be
        // enabled.
        EXPECT_TRUE(dialog.chkLocalGroup->isEnabled());
        dialog.txtName->setText(QStringLiteral("Auditors"));
        dialog.txtDesc->setText(QStringLiteral("Read the books"));
        click(dialog.chkLocalGroup);
        click(dialog.cmdOK);
    });
    click(window.cmdAddGroup);
    EXPECT_EQ(window.lstAllGroups->count(), 4);
    // The entry has no marks because the group was made as a local one.
    EXPECT_NE(rowOf(QStringLiteral("Auditors")), -1);
    EXPECT_EQ(window.lstAllGroups->currentRow(), 0);
    clickRow(window.lstAllGroups, rowOf(QStringLiteral("Auditors")));
    // The kind is written as the bare local-group flag.
    EXPECT_EQ(window.lblGroupType->text(),
              QStringLiteral("Domain Local Group [Distribution Group]"));
    EXPECT_EQ(window.lblDescription->text(), QStringLiteral("Read the books"));
}

// "printing" differs from the existing group in case alone and is refused. Unlike a cancelled
// dialog, an accepted one leads to a refill even when the add fails, so the selection returns to
// row 0.
TEST_F(NtGroupsWindow, FailedAddIsReportedAndStillRefills) {
    clickRow(window.lstAllGroups, rowOf(QStringLiteral("Printing")));
    ui.expectDialog<frmAddGroup>([](frmAddGroup& d) {
        d.txtName->setText(QStringLiteral("printing"));
        click(d.cmdOK);
    });
    ui.expectMessageStartingWith(QStringLiteral("Error adding a group: "));
    click(window.cmdAddGroup);
    EXPECT_EQ(window.lstAllGroups->count(), 3);
    EXPECT_EQ(window.lstAllGroups->currentRow(), 0);
}

TEST_F(NtGroupsWindow, ShowingAgainKeepsTheListUntilTheWindowWasClosed) {
    // A second cGroups adds the group behind the window's back, so the window can learn of it only
    // by loading again.
    cGroups other;
    ASSERT_TRUE(other.AddGroup(QStringLiteral("Auditors"), QString(), QString(), kNtDomain, kPdc,
                               true, true));
    // The window is already visible, so this call must not reload; the one after cmdClose must.
    window.show();
    EXPECT_EQ(rowOf(QStringLiteral("Auditors")), -1);
    click(window.cmdClose);
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_NE(rowOf(QStringLiteral("Auditors")), -1);
    EXPECT_EQ(window.lstAllGroups->currentRow(), 0);
}

TEST_F(NtGroupsWindow, LongValuesKeepTheWindowsSizeAndShowInFullWhenPointedAt) {
    // Twelve repeats of 19 characters give 228, far more than a label would normally show.
    const QString longText = QStringLiteral("<b>Night</b> shift ").repeated(12);
    cGroups other;
    ASSERT_TRUE(
        other.AddGroup(QStringLiteral("Wide"), QString(), longText, kNtDomain, kPdc, true, true));
    // Closing and showing again is what brings the new group into the list.
    click(window.cmdClose);
    window.show();
    // Pending layout work is finished before the size is taken, and again after the click, so that
    // a delayed resize would be noticed.
    QApplication::processEvents();
    const QSize before = window.size();
    clickRow(window.lstAllGroups, rowOf(QStringLiteral("Wide")));
    QApplication::processEvents();
    EXPECT_EQ(window.size(), before);
    // The tooltip must hold the whole text. The width check that follows measures the text with
    // its tags; a label that rendered the markup would hide them and ask for less room.
    EXPECT_EQ(window.lblDescription->toolTip(), longText);
    // Markup in a description is shown as typed, tags and all.
    EXPECT_GE(window.lblDescription->sizeHint().width(),
              window.lblDescription->fontMetrics().horizontalAdvance(longText));
}

TEST_F(NtGroupsWindow, EscapePressesClose) {
    // The key goes to the list and not to the window, so closing has to work from a child control.
    QTest::keyClick(window.lstAllGroups, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

class NtComputerWindow : public GroupsWindow {
  protected:
    // The window is not opened here, because each test names its own computer.
    NtComputerWindow() { modMain::SetEnvironment(false, false, QStringLiteral("WS01")); }
    testsupport::TestNetwork net{ntNetwork()};
};

TEST_F(NtComputerWindow, ComputerWithoutGroupsShowsNothing) {
    open(kNtDomain, QStringLiteral("WS02"), false);
    EXPECT_EQ(window.lstAllGroups->count(), 0);
    EXPECT_EQ(window.lstAllMembers->count(), 0);
    const ShownLabels labels = shown(window);
    for (const QString& text : {labels.description, labels.type, labels.memberOf, labels.account,
                                labels.guid, labels.path, labels.cls})
        EXPECT_EQ(text, QString());
}

TEST_F(NtComputerWindow, DeletingTheLastGroupLeavesNoStaleData) {
    open(kNtDomain, QStringLiteral("WS01"), false);
    // WS01 starts with two groups. Each deletion refills the list and selects row 0, so the next
    // question is built from the entry that is there now. After the second one nothing is selected
    // and the old record must be gone.
    for (int left = 2; left > 0; --left) {
        ui.expectQuestion(deleteQuestion(window.lstAllGroups->text(0)), true,
                          ui::QuestionIcon::Question);
        click(window.cmdDeleteGroup);
    }
    EXPECT_EQ(window.lstAllGroups->count(), 0);
    EXPECT_EQ(window.lstAllMembers->count(), 0);
    EXPECT_EQ(window.lblADsPath->text(), QString());
}

// The environment is left to the tests, as they differ in its second flag and it has to be set
// before open.
class AdGroupsWindow : public GroupsWindow {
  protected:
    testsupport::TestNetwork net{adNetwork()};
};

TEST_F(AdGroupsWindow, LdapListShowsAccountDataAndAsksAboutTheFullPath) {
    modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
    open(kAdDomain, QStringLiteral("DC1"), true);
    const QString mailList = adPath(QStringLiteral("CN=Mail List"));
    clickRow(window.lstAllGroups, rowOf(mailList));
    EXPECT_EQ(window.lblAccountName->text(), QStringLiteral("maillist"));
    // Several groups are shown on one line, separated by "; ".
    QStringList memberOf = window.lblMemberOf->text().split(QStringLiteral("; "));
    // The order of the groups is not part of the check; sorted, Helpdesk comes before Sales Team.
    memberOf.sort();
    EXPECT_EQ(memberOf, (QStringList{QStringLiteral("CN=Helpdesk,CN=Users,DC=corp,DC=example"),
                                     QStringLiteral("CN=Sales Team,OU=Sales,DC=corp,DC=example")}));
    // Members are shown by plain name even though the groups are listed by path.
    EXPECT_EQ(entries(window.lstAllMembers), QStringList{QStringLiteral("bob")});
    ui.expectQuestion(deleteQuestion(mailList), false, ui::QuestionIcon::Question);
    click(window.cmdDeleteGroup);
    // The answer was no, so all four groups must still be listed.
    EXPECT_EQ(window.lstAllGroups->count(), 4);
}

// With the second flag off, the same network gives three entries instead of four, and selecting
// the first one finds neither a path nor an account name.
TEST_F(AdGroupsWindow, LdapListWithoutTheQueryFindsNoAccountNames) {
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    open(kAdDomain, QStringLiteral("DC1"), true);
    ASSERT_EQ(window.lstAllGroups->count(), 3);
    const ShownLabels labels = shown(window);
    EXPECT_EQ(labels.path, QString());
    EXPECT_EQ(labels.account, QString());
}

TEST(frmGroupsControls, EveryControlCarriesItsName) {
    frmGroups window;
    const char* names[] = {"lstAllGroups",   "cmdAddUserToGroup", "cmdAddGroup",  "cmdDeleteGroup",
                           "cmdClose",       "lblDescription",    "lblGroupType", "lblMemberOf",
                           "lblAccountName", "lblGroupGUID",      "lblADsPath",   "lblADsClass",
                           "lstAllMembers",  "lblCaption(0)",     "lblCaption(8)"};
    for (const char* name : names) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        // A missing control ends the test here, before the next line would use the null pointer.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->accessibleDescription(), QString::fromLatin1(name));
    }
    // The caption array has a gap at index 3, so code that walks it must allow for null entries.
    EXPECT_EQ(window.lblCaption[3], nullptr);
    EXPECT_EQ(window.cmdAddUserToGroup->text(), QStringLiteral("Add &User to Group"));
}

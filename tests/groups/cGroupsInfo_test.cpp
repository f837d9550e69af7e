/*
 * Covers the reading side of cGroups: GroupInfo, which fills a record inside the object and a list
 * of members, and EnumBelongGroups, which asks a given list of groups whether a user is in them.
 * Lists are often preloaded with the entry "former", so a test can tell a list that was cleared
 * from one that was never touched. The fixtures have no ScriptedUi of their own; tests that expect
 * a message or count wait cursors create one before the call.
 */
#include <gtest/gtest.h>

#include "GroupNetworks.h"
#include "core/modMain.h"
#include "groups/cGroups.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace groupstest;
using testsupport::ListBoxDouble;

namespace {

const QString kNotWithWinNT = QStringLiteral("Not available with WinNT provider");

ListBoxDouble listOf(const QStringList& entries) {
    ListBoxDouble list;
    for (const QString& entry : entries) list.AddItem(entry);
    return list;
}

// Goes through the whole record, so a value left over from an earlier group shows up whichever
// field holds it.
void expectCleared(const cGroups& groups) {
    EXPECT_TRUE(groups.MemberOf().isEmpty());
    EXPECT_EQ(groups.AccountName(), QString());
    EXPECT_EQ(groups.Description(), QString());
    EXPECT_EQ(groups.GroupTypeText(), QString());
    EXPECT_EQ(groups.ADsPath(), QString());
    EXPECT_EQ(groups.ADsClass(), QString());
    EXPECT_EQ(groups.GroupGUID(), QString());
    EXPECT_EQ(groups.GroupType(), 0);
}

}  // namespace

// The members list starts with a stale entry, which a successful GroupInfo must replace and an
// unsuccessful one must leave alone.
class NtGroups : public ::testing::Test {
  protected:
    NtGroups() { modMain::SetEnvironment(false, false, QStringLiteral("WS01")); }
    testsupport::TestNetwork net{ntNetwork()};
    cGroups groups;
    ListBoxDouble members = listOf({QStringLiteral("former")});
};

TEST_F(NtGroups, DomainGroupRecordAndMembers) {
    groups.GroupInfo(kNtDomain, QStringLiteral("SALESPDC"), QStringLiteral("Staff"),
                     QStringLiteral("[-Staff-]"), true, members);
    // Through WinNT the account name and memberOf hold a fixed notice instead of being left empty.
    EXPECT_EQ(groups.AccountName(), kNotWithWinNT);
    EXPECT_EQ(groups.MemberOf().toText(), kNotWithWinNT);
    EXPECT_EQ(groups.Description(), QStringLiteral("All staff"));
    EXPECT_EQ(groups.GroupType(), -2147483646);
    EXPECT_EQ(groups.GroupTypeText(), QStringLiteral("Global Group [Security Group]"));
    // Compared in lower case, so the test does not depend on how the provider spells the path.
    EXPECT_EQ(groups.ADsPath().toLower(), QStringLiteral("winnt://sales/staff"));
    EXPECT_EQ(groups.ADsClass(), QStringLiteral("Group"));
    EXPECT_FALSE(groups.GroupGUID().isEmpty());
    EXPECT_EQ(members.items, (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
}

// The stored type is 4 without the top bit, hence "Distribution Group", and the false domain flag
// gives "Local" in place of "Domain Local".
TEST_F(NtGroups, ComputerGroupIsDescribedAsLocal) {
    groups.GroupInfo(kNtDomain, QStringLiteral("WS01"), QStringLiteral("Administrators"),
                     QStringLiteral("Administrators"), false, members);
    EXPECT_EQ(groups.AccountName(), kNotWithWinNT);
    EXPECT_EQ(groups.GroupTypeText(), QStringLiteral("Local Group [Distribution Group]"));
    // The network lists the second member as SALES\alice; the domain part is not shown.
    EXPECT_EQ(members.items,
              (QStringList{QStringLiteral("Administrator"), QStringLiteral("alice")}));
}

TEST_F(NtGroups, BlankOrMissingGroupLeavesRecordClearedAndMembersUntouched) {
    // Fills the record first, since a clearing check on a new object would pass without any
    // clearing.
    groups.GroupInfo(kNtDomain, QStringLiteral("SALESPDC"), QStringLiteral("Staff"),
                     QStringLiteral("[-Staff-]"), true, members);
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("Nobody")}) {
        // Reset before each name, so one round cannot hide what another did to the list.
        members = listOf({QStringLiteral("former")});
        groups.GroupInfo(kNtDomain, QStringLiteral("SALESPDC"), name, name, true, members);
        expectCleared(groups);
        EXPECT_EQ(members.items, QStringList{QStringLiteral("former")}) << name.toStdString();
    }
}

TEST_F(NtGroups, BelongGroupsOfADomainUserComeUnmarkedInListOrder) {
    ListBoxDouble all;
    groups.EnumAllGroups(all, kNtDomain, QStringLiteral("SALESPDC"), true);
    ListBoxDouble belong = listOf({QStringLiteral("former")});
    groups.EnumBelongGroups(all, belong, kNtDomain, QStringLiteral("SALESPDC"),
                            QStringLiteral("bob"), QStringLiteral("bob"), true);
    QStringList expected;
    // The expected result is derived from the enumeration itself, so the test fixes the relative
    // order without assuming which group comes first. Staff is listed as "[-Staff-]" but must be
    // reported without the mark.
    for (const QString& entry : all.items)
        if (entry.contains(QStringLiteral("Staff")) || entry == QStringLiteral("Printing"))
            expected.append(entry == QStringLiteral("[-Staff-]") ? QStringLiteral("Staff") : entry);
    EXPECT_EQ(belong.items, expected);
}

TEST_F(NtGroups, BelongGroupsOfAComputerUser) {
    ListBoxDouble all;
    groups.EnumAllGroups(all, kNtDomain, QStringLiteral("WS01"), false);
    ListBoxDouble belong;
    testsupport::ScriptedUi ui;
    groups.EnumBelongGroups(all, belong, kNtDomain, QStringLiteral("WS01"), QStringLiteral("guest"),
                            QStringLiteral("guest"), false);
    EXPECT_EQ(belong.items, QStringList{QStringLiteral("Users")});
    // The hourglass is the calling window's to show.
    EXPECT_EQ(ui.waitCursorsShown(), 0);
}

TEST_F(NtGroups, BelongGroupsReportsAGroupItCannotAskAndGoesOn) {
    // The missing group comes first on purpose: Staff can be reported only if the loop continues
    // after the error.
    ListBoxDouble all = listOf({QStringLiteral("Gone"), QStringLiteral("[-Staff-]")});
    ListBoxDouble belong;
    testsupport::ScriptedUi ui;
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    groups.EnumBelongGroups(all, belong, kNtDomain, QStringLiteral("SALESPDC"),
                            QStringLiteral("alice"), QStringLiteral("alice"), true);
    EXPECT_EQ(belong.items, QStringList{QStringLiteral("Staff")});
}

// Alice does belong to Staff, yet the result is empty, because the candidates come from the list
// passed in and not from the directory. The old entry must go even so.
TEST_F(NtGroups, BelongGroupsWithNoGroupsOnlyClears) {
    ListBoxDouble all;
    ListBoxDouble belong = listOf({QStringLiteral("former")});
    testsupport::ScriptedUi ui;
    groups.EnumBelongGroups(all, belong, kNtDomain, QStringLiteral("SALESPDC"),
                            QStringLiteral("alice"), QStringLiteral("alice"), true);
    EXPECT_TRUE(belong.items.isEmpty());
    EXPECT_EQ(ui.waitCursorsShown(), 0);
}

// The members list starts empty here, so these tests check what is added and not the clearing.
class AdGroups : public ::testing::Test {
  protected:
    AdGroups() { modMain::SetEnvironment(false, true, QStringLiteral("WS01")); }
    testsupport::TestNetwork net{adNetwork()};
    cGroups groups;
    ListBoxDouble members;
};

TEST_F(AdGroups, GroupIsReadThroughTheDomainsWinNTView) {
    // The call is given an LDAP path, but the resulting ADsPath is a WinNT one built from the
    // account name. AccountName and memberOf are filled all the same, unlike on an NT domain.
    groups.GroupInfo(kAdDomain, QStringLiteral("DC1"), QStringLiteral("maillist"),
                     adPath(QStringLiteral("CN=Mail List")), true, members);
    EXPECT_EQ(groups.AccountName(), QStringLiteral("maillist"));
    QStringList memberOf;
    for (const directory::Variant& v : groups.MemberOf().toList()) memberOf.append(v.toText());
    memberOf.sort();
    EXPECT_EQ(memberOf, (QStringList{QStringLiteral("CN=Helpdesk,CN=Users,DC=corp,DC=example"),
                                     QStringLiteral("CN=Sales Team,OU=Sales,DC=corp,DC=example")}));
    EXPECT_EQ(groups.GroupTypeText(), QStringLiteral("Universal Group [Distribution Group]"));
    EXPECT_EQ(groups.ADsPath().toLower(), QStringLiteral("winnt://corp/maillist"));
    EXPECT_EQ(members.items, QStringList{QStringLiteral("bob")});
}

TEST_F(AdGroups, GroupInNoOtherGroupHasEmptyMemberOf) {
    groups.GroupInfo(kAdDomain, QStringLiteral("DC1"), QStringLiteral("Helpdesk"),
                     adPath(QStringLiteral("CN=Helpdesk")), true, members);
    // Belonging to no group gives an empty text, not the notice used for WinNT.
    EXPECT_EQ(groups.MemberOf().toText(), QString());
    EXPECT_EQ(groups.GroupTypeText(), QStringLiteral("Domain Local Group [Security Group]"));
    // Members appear by account name: Mail List comes back as "maillist", while Domain Admins has
    // no separate account name in the network and keeps its own.
    EXPECT_EQ(members.items,
              (QStringList{QStringLiteral("Domain Admins"), QStringLiteral("maillist")}));
}

TEST_F(AdGroups, BelongGroupsAsksEachListedPathAndShowsRelativeNames) {
    ListBoxDouble all;
    groups.EnumAllGroups(all, kAdDomain, QStringLiteral("DC1"), true);
    ListBoxDouble belong;
    const QString bob = adPath(QStringLiteral("CN=Bob Jones"));
    groups.EnumBelongGroups(all, belong, kAdDomain, QStringLiteral("DC1"), QStringLiteral("bob"),
                            bob, true);
    QStringList names = belong.items;
    names.sort();
    // Only direct membership counts. Helpdesk contains Mail List, which contains Bob, yet Helpdesk
    // is not expected. The entries are the first part of each path, so the container does not
    // show.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("CN=Mail List"), QStringLiteral("CN=Sales Team")}));
}

// The type is stored as the text "mixed", which cannot be read as a number. GroupInfo must then
// keep 0, described as unknown, and still deliver the remaining fields.
TEST(GroupTypeUnread, IsShownAsUnknownAlongsideTheOtherFields) {
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    testsupport::TestNetwork net(QStringLiteral(R"({"domains": [{
  "type": "nt", "name": "SALES", "pdc": "SALESPDC",
  "objects": [{"class": "computer", "name": "WS01", "machine": {"groups": [
    {"name": "Odd", "attributes": {"groupType": "mixed", "description": "Kept anyway"}}]}}]}]})"));
    cGroups groups;
    ListBoxDouble members = listOf({QStringLiteral("former")});
    groups.GroupInfo(kNtDomain, QStringLiteral("WS01"), QStringLiteral("Odd"),
                     QStringLiteral("Odd"), false, members);
    EXPECT_EQ(groups.Description(), QStringLiteral("Kept anyway"));
    EXPECT_EQ(groups.GroupType(), 0);
    EXPECT_EQ(groups.GroupTypeText(), QStringLiteral("Unknown group type"));
    // The group was found and has no members, so the stale entry is cleared; for a group that
    // cannot be found the list stays untouched.
    EXPECT_TRUE(members.items.isEmpty());
}

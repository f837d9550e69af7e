/*
 * Changes groups through cGroups on a test network and then reads the outcome back through
 * ADsGetObject or cGroups' own listings, so a call that returns true without having written
 * anything still fails. The two fixtures share one build: a TestNetwork, a ScriptedUi and a fresh
 * cGroups, with SetEnvironment choosing how groups are addressed. On the NT network groups and
 * users are passed by bare name, on the Active Directory network by full path. A failing call
 * shows its message while it runs, so the expected text is scripted before the call.
 */
#include <gtest/gtest.h>

#include "GroupNetworks.h"
#include "core/modAPI_Error.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "groups/cGroups.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace groupstest;
using directory::ADsGetObject;
using testsupport::ListBoxDouble;

namespace {

const QString kPdc = QStringLiteral("SALESPDC");

// The groupType stored for a group, read through the directory itself.
int32_t storedType(const QString& path) {
    // The sign matters: a security group has the top bit 0x80000000 set, so its type reads as a
    // negative 32-bit number.
    return ADsGetObject(path)->Get(QStringLiteral("groupType")).toInt32();
}

// Binding is the test for existence. Every DirError counts as absent, so a mistyped path also
// gives false.
bool exists(const QString& path) {
    try {
        ADsGetObject(path);
        return true;
    } catch (const directory::DirError&) {
        return false;
    }
}

// A group path that cannot be bound throws DirError out of here; false means that the group exists
// without that member.
bool isMember(const QString& groupPath, const QString& memberPath) {
    return directory::IADsGroup(ADsGetObject(groupPath)).IsMember(memberPath);
}

}  // namespace

class NtChanges : public ::testing::Test {
  protected:
    // The body runs after net, ui and groups have been built, because members are initialised
    // first. The second flag is the one AdChanges turns on.
    NtChanges() { modMain::SetEnvironment(false, false, QStringLiteral("WS01")); }
    testsupport::TestNetwork net{ntNetwork()};
    testsupport::ScriptedUi ui;
    cGroups groups;
};

TEST_F(NtChanges, AddGroupOnADomainWritesTheChosenKind) {
    // The last argument chooses a local group (true) or a global one (false); the one before it
    // says that the target is the domain and not a computer.
    EXPECT_TRUE(groups.AddGroup(QStringLiteral("Auditors"), QStringLiteral("Auditors"),
                                QStringLiteral("Read the books"), kNtDomain, kPdc, true, true));
    EXPECT_TRUE(groups.AddGroup(QStringLiteral("Drivers"), QStringLiteral("Drivers"), QString(),
                                kNtDomain, kPdc, true, false));
    // Both are security groups: the WinNT namespace has no distribution groups.
    EXPECT_EQ(storedType(kNtDomain + QStringLiteral("/Auditors,group")), -2147483644);
    // -2147483646 is 0x80000002, the security bit plus 2 for a global group. Auditors above has
    // 0x80000004, where 4 stands for a domain local group.
    EXPECT_EQ(storedType(kNtDomain + QStringLiteral("/Drivers,group")), -2147483646);
    EXPECT_EQ(directory::IADsGroup(ADsGetObject(kNtDomain + QStringLiteral("/Auditors,group")))
                  .Description()
                  .toText(),
              QStringLiteral("Read the books"));
    // The listing shows the same difference by name: the local group appears bare, the global one
    // between "[-" and "-]".
    ListBoxDouble list;
    groups.EnumAllGroups(list, kNtDomain, kPdc, true);
    EXPECT_TRUE(list.items.contains(QStringLiteral("Auditors")));
    EXPECT_TRUE(list.items.contains(QStringLiteral("[-Drivers-]")));
}

TEST_F(NtChanges, AddGroupOnAComputerLeavesTheKindToTheComputer) {
    // The trailing slash lets a group name be appended directly to form its path.
    const QString computer = kNtDomain + QStringLiteral("/WS01/");
    EXPECT_TRUE(groups.AddGroup(QStringLiteral("Backup Crew"), QString(), QStringLiteral("tapes"),
                                kNtDomain, QStringLiteral("WS01"), false, false));
    EXPECT_TRUE(groups.AddGroup(QStringLiteral("Scanner Crew"), QString(), QString(), kNtDomain,
                                QStringLiteral("WS01"), false, true));
    // Neither answer is written as a type: the machine's local groups are local.
    EXPECT_EQ(storedType(computer + QStringLiteral("Backup Crew,group")) & 0xF, 4);
    // The mask keeps the low four bits, which hold the scope, and drops the security bit:
    // 0x80000004 & 0xF is 4. Both groups give 4 although they were asked for with opposite flags.
    EXPECT_EQ(storedType(computer + QStringLiteral("Scanner Crew,group")) & 0xF, 4);
}

TEST_F(NtChanges, AddGroupFailureNamesTheOperationAndTheReason) {
    // The reason comes from ApiErrorText here, whereas a failed DelGroup shows the text of
    // describe.
    ui.expectMessage(QStringLiteral("Error adding a group: ") +
                     modAPI_Error::ApiErrorText(directory::err::E_NERR_GROUP_EXISTS));
    // Lower-case "staff" collides with the existing "Staff", so names are compared without regard
    // to case.
    EXPECT_FALSE(groups.AddGroup(QStringLiteral("staff"), QString(), QStringLiteral("again"),
                                 kNtDomain, kPdc, true, false));
    // The group that was there keeps its own data.
    EXPECT_EQ(directory::IADsGroup(ADsGetObject(kNtDomain + QStringLiteral("/Staff,group")))
                  .Description()
                  .toText(),
              QStringLiteral("All staff"));
}

TEST_F(NtChanges, DelGroupRemovesTheGroupAndItsMemberships) {
    // The bare name comes first and the marked list entry second; the group is found although the
    // entry carries marks.
    EXPECT_TRUE(groups.DelGroup(QStringLiteral("Staff"), QStringLiteral("[-Staff-]"), kNtDomain,
                                kPdc, true));
    EXPECT_FALSE(exists(kNtDomain + QStringLiteral("/Staff,group")));
    ListBoxDouble all;
    // The list is filled by hand with the deleted group still in it, as a window that has not been
    // refilled would hold it.
    all.AddItem(QStringLiteral("[-Staff-]"));
    all.AddItem(QStringLiteral("Printing"));
    ListBoxDouble belong;
    // Looking up the vanished Staff gives a message, but the enumeration must carry on to
    // Printing, where bob is still a member.
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    groups.EnumBelongGroups(all, belong, kNtDomain, kPdc, QStringLiteral("bob"),
                            QStringLiteral("bob"), true);
    EXPECT_EQ(belong.items, QStringList{QStringLiteral("Printing")});
}

TEST_F(NtChanges, RecreatedGroupStartsWithoutTheOldMembers) {
    EXPECT_TRUE(groups.DelGroup(QStringLiteral("Printing"), QString(), kNtDomain, kPdc, true));
    EXPECT_TRUE(groups.AddGroup(QStringLiteral("Printing"), QString(), QString(), kNtDomain, kPdc,
                                true, true));
    ListBoxDouble members;
    // The list starts with a stale entry, so finding it empty afterwards proves that GroupInfo
    // clears it and did not merely add nothing.
    members.AddItem(QStringLiteral("former"));
    groups.GroupInfo(kNtDomain, kPdc, QStringLiteral("Printing"), QString(), true, members);
    EXPECT_TRUE(members.items.isEmpty());
    EXPECT_FALSE(isMember(kNtDomain + QStringLiteral("/Printing,group"),
                          kNtDomain + QStringLiteral("/bob")));
}

TEST_F(NtChanges, DelGroupFailureShowsTheDirectorysDescription) {
    ui.expectMessage(QStringLiteral("Error: ") +
                     directory::err::describe(directory::err::E_NERR_GROUP_NOT_FOUND));
    EXPECT_FALSE(groups.DelGroup(QStringLiteral("Nobody"), QString(), kNtDomain, kPdc, true));
}

TEST_F(NtChanges, AddUserToDomainAndComputerGroups) {
    EXPECT_TRUE(groups.AddUserToGroup(QStringLiteral("Printing"), QStringLiteral("Printing"),
                                      QStringLiteral("carol"), kNtDomain, kPdc, true));
    EXPECT_TRUE(isMember(kNtDomain + QStringLiteral("/Printing,group"),
                         kNtDomain + QStringLiteral("/carol")));
    // With the domain flag false, both names are resolved below the computer, so the member is
    // WS01's own Administrator and not a domain account.
    EXPECT_TRUE(groups.AddUserToGroup(QStringLiteral("Users"), QStringLiteral("Users"),
                                      QStringLiteral("Administrator"), kNtDomain,
                                      QStringLiteral("WS01"), false));
    EXPECT_TRUE(isMember(kNtDomain + QStringLiteral("/WS01/Users,group"),
                         kNtDomain + QStringLiteral("/WS01/Administrator")));
}

TEST_F(NtChanges, AddingAMemberTwiceIsRefusedByTheDirectory) {
    ui.expectMessage(QStringLiteral("Error: ") +
                     directory::err::describe(directory::err::E_MEMBER_IN_GROUP));
    EXPECT_FALSE(groups.AddUserToGroup(QStringLiteral("Staff"), QStringLiteral("Staff"),
                                       QStringLiteral("alice"), kNtDomain, kPdc, true));
    // For a group that does not exist just the prefix is checked; the wording of the reason is
    // left open.
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    EXPECT_FALSE(groups.AddUserToGroup(QStringLiteral("Nobody"), QStringLiteral("Nobody"),
                                       QStringLiteral("alice"), kNtDomain, kPdc, true));
}

// A comma introduces the class in a WinNT path and a slash separates its parts. "Staff,group" is
// the telling case: appended to the domain path it would name the existing Staff, so the test ends
// by checking that Staff kept its description and members.
TEST_F(NtChanges, AwkwardNamesWorkOrAreRefusedWithoutTouchingOtherGroups) {
    struct Case {
        QString name;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("Night Shift"), true},  {QStringLiteral("Équipe Ünter"), true},
        {QStringLiteral("[-Staff-]"), false},   {QStringLiteral("O\'Brien \"crew\""), false},
        {QStringLiteral("a,b"), false},         {QStringLiteral("x/y"), false},
        {QStringLiteral("Staff,group"), false},
    };
    for (const Case& c : cases) {
        // A message is scripted for the refused names alone, since an accepted name should show
        // none.
        if (!c.accepted) ui.expectMessageStartingWith(QStringLiteral("Error adding a group: "));
        EXPECT_EQ(
            groups.AddGroup(c.name, c.name, QStringLiteral("odd"), kNtDomain, kPdc, true, true),
            c.accepted)
            << c.name.toStdString();
    }
    ListBoxDouble list;
    groups.EnumAllGroups(list, kNtDomain, kPdc, true);
    // Sorting removes any dependence on the directory's order. QString sorts by character code, so
    // "N" and "P" come before "[", and "É" comes last. Three original groups and two accepted
    // names make five.
    QStringList entries = list.items;
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Night Shift"), QStringLiteral("Printing"),
                                    QStringLiteral("[-Newsletter-]"), QStringLiteral("[-Staff-]"),
                                    QStringLiteral("Équipe Ünter")}));
    ListBoxDouble members;
    groups.GroupInfo(kNtDomain, kPdc, QStringLiteral("Équipe Ünter"), QString(), true, members);
    EXPECT_EQ(groups.Description(), QStringLiteral("odd"));
    // The same list is reused, so it must end up holding Staff's members alone. Description()
    // returns what the latest GroupInfo call found.
    groups.GroupInfo(kNtDomain, kPdc, QStringLiteral("Staff"), QString(), true, members);
    EXPECT_EQ(groups.Description(), QStringLiteral("All staff"));
    EXPECT_EQ(members.items, (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
}

class AdChanges : public ::testing::Test {
  protected:
    // With the second flag on, the tests below address groups and users by directory path.
    AdChanges() { modMain::SetEnvironment(false, true, QStringLiteral("WS01")); }
    testsupport::TestNetwork net{adNetwork()};
    testsupport::ScriptedUi ui;
    cGroups groups;
};

TEST_F(AdChanges, AddUserToGroupByPathIsSeenFromBothSides) {
    const QString admins = adPath(QStringLiteral("CN=Domain Admins"));
    const QString bob = adPath(QStringLiteral("CN=Bob Jones"));
    // The path in the second argument names the group, and the user is given by path too, unlike
    // the bare names of the NT tests.
    EXPECT_TRUE(groups.AddUserToGroup(QStringLiteral("Domain Admins"), admins, bob, kAdDomain,
                                      QStringLiteral("DC1"), true));
    EXPECT_TRUE(isMember(admins, bob));
    // The same two objects are asked for by their WinNT names, so the change must be visible
    // through both namespaces.
    EXPECT_TRUE(isMember(QStringLiteral("WinNT://CORP/Domain Admins,group"),
                         QStringLiteral("WinNT://CORP/bob")));
    // memberOf has several values, so each is turned into text before the search.
    const QStringList memberOf = [&] {
        QStringList texts;
        for (const auto& v : ADsGetObject(bob)->Get(QStringLiteral("memberOf")).toList())
            texts.append(v.toText());
        return texts;
    }();
    EXPECT_TRUE(memberOf.contains(QStringLiteral("CN=Domain Admins,CN=Users,DC=corp,DC=example"),
                                  Qt::CaseInsensitive));
}

TEST_F(AdChanges, AddingAMemberTwiceOrToNoGroupIsRefused) {
    const QString alice = adPath(QStringLiteral("CN=Alice Smith"));
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    EXPECT_FALSE(groups.AddUserToGroup(QStringLiteral("Domain Admins"),
                                       adPath(QStringLiteral("CN=Domain Admins")), alice, kAdDomain,
                                       QStringLiteral("DC1"), true));
    ui.expectMessage(QStringLiteral("Error: ") +
                     directory::err::describe(directory::err::E_DS_NO_SUCH_OBJECT));
    // The group name is empty here, so the path alone leads to the missing object and its error.
    EXPECT_FALSE(groups.AddUserToGroup(QString(), adPath(QStringLiteral("CN=Gone")), alice,
                                       kAdDomain, QStringLiteral("DC1"), true));
}

// The fixture's cGroups is new and no domain has been chosen on it, so creating and deleting both
// stop with the unbound-object error.
TEST_F(AdChanges, CreatingOrDeletingWithoutAChosenDomainIsRefused) {
    ui.expectMessage(QStringLiteral("Error adding a group: ") +
                     modAPI_Error::ApiErrorText(directory::err::E_ADS_OBJECT_UNBOUND));
    EXPECT_FALSE(groups.AddGroup(QStringLiteral("Editors"), QString(), QString(), kAdDomain,
                                 QStringLiteral("DC1"), true, false));
    ui.expectMessage(QStringLiteral("Error: ") +
                     directory::err::describe(directory::err::E_ADS_OBJECT_UNBOUND));
    EXPECT_FALSE(groups.DelGroup(QStringLiteral("Domain Admins"), QString(), kAdDomain,
                                 QStringLiteral("DC1"), true));
    // The refused deletion must leave the group in place.
    EXPECT_TRUE(exists(adPath(QStringLiteral("CN=Domain Admins"))));
}

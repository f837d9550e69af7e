// Listing the users of a domain or computer through each branch, and the look-ups that turn
// a listed entry back into names.
#include <QStringList>

#include "support/ListBoxDouble.h"
#include "users/UsersOpsFixture.h"
#include "users/cUsers.h"

namespace usersops {
namespace {

// Puts a listing into a fixed order so that the tests do not depend on the order in which the
// directory returns entries. Expected lists must be written in this same case-insensitive order,
// as in "Admin" before "kiosk".
QStringList sorted(QStringList items) {
    items.sort(Qt::CaseInsensitive);
    return items;
}

using UserListing = UsersOps;

TEST_F(UserListing, WinNtDomainListsItsAccountNamesOnly) {
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    testsupport::ListBoxDouble list;
    // EnumUsers has to empty the box before filling it, otherwise this entry would appear in the
    // comparison below.
    list.AddItem(QStringLiteral("stale"));
    cUsers users(chosen);
    users.EnumUsers(list, kNt, QStringLiteral("SALESPDC"), true);
    // The group Staff, the two computer objects and the local accounts of WS01 are in the same
    // domain and must not be listed.
    EXPECT_EQ(sorted(list.items),
              (QStringList{"alice", "bob", "carol", "dan", "erin", "lockedlee", "zed"}));
}

TEST_F(UserListing, ComputerListsItsLocalAccounts) {
    testsupport::ListBoxDouble list;
    cUsers users(chosen);
    users.EnumUsers(list, kNt, QStringLiteral("WS01"), false);
    EXPECT_EQ(sorted(list.items), (QStringList{"Admin", "kiosk"}));
}

TEST_F(UserListing, QueryListsEveryPersonOfTheDomainByPath) {
    testsupport::ListBoxDouble list;
    cUsers users(chosen);
    users.EnumUsers(list, kAd, QStringLiteral("DC1"), true);
    // Frank lives under OU=Labs, so finding him shows that the query covers the whole domain and
    // not one container.
    EXPECT_EQ(sorted(list.items), (QStringList{kDave, kEve, kFrank}));
}

TEST_F(UserListing, WalkOffWindows2000ListsOnlyTheUsersContainer) {
    // The second argument replaces the true given in SetUp, and it must be changed before
    // EnumUsers runs, because it decides between the query and the walk through the container.
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    testsupport::ListBoxDouble list;
    cUsers users(chosen);
    users.EnumUsers(list, kAd, QStringLiteral("DC1"), true);
    // Frank is missing because he is outside CN=Users, and the group "Domain Users" is left out
    // although it is inside.
    EXPECT_EQ(sorted(list.items), (QStringList{kDave, kEve}));
}

TEST_F(UserListing, UnknownDomainReachesTheCaller) {
    testsupport::ListBoxDouble list;
    cUsers users(chosen);
    EXPECT_THROW(users.EnumUsers(list, QStringLiteral("WinNT://NOWHERE"), QString(), true),
                 directory::DirError);
    EXPECT_EQ(list.ListCount(), 0);
}

// The look-ups are answered from a table that EnumUsers fills for its own instance. An LDAP path
// that is not in that table gives an empty text and not an error.
TEST_F(UserListing, LookUpsAnswerFromTheLastQuery) {
    testsupport::ListBoxDouble list;
    cUsers users(chosen);
    users.EnumUsers(list, kAd, QStringLiteral("DC1"), true);

    EXPECT_EQ(users.GetSamAccountName(kDave), "dave");
    EXPECT_EQ(users.GetCommonName(kDave), "Dave Brown");
    EXPECT_EQ(users.GetDescription(kDave), "Engineer");
    // Letter case of the entry does not matter, "ldap://" included.
    EXPECT_EQ(users.GetSamAccountName(kDave.toLower()), "dave");
    // A description with several values cannot be text: the cell stays empty, the user is listed.
    EXPECT_EQ(users.GetSamAccountName(kEve), "eve");
    EXPECT_EQ(users.GetDescription(kEve), "");
    // Not listed here, or listed only by another instance.
    EXPECT_EQ(users.GetSamAccountName(QStringLiteral("LDAP://CN=Nobody,DC=corp,DC=example")), "");
    cUsers other(chosen);
    EXPECT_EQ(other.GetSamAccountName(kDave), "");
    EXPECT_EQ(other.GetCommonName(kDave), "");
    EXPECT_EQ(other.GetDescription(kDave), "");
}

// No listing is run here, and "Mary Ann" does not exist in the network. A plain account name is
// returned as it is, whereas an unknown LDAP path gives an empty text.
TEST_F(UserListing, WinNtEntriesAreTheirOwnLookUps) {
    cUsers users(chosen);
    for (const QString& entry : {QStringLiteral("alice"), QStringLiteral("Mary Ann")}) {
        EXPECT_EQ(users.GetSamAccountName(entry), entry);
        EXPECT_EQ(users.GetCommonName(entry), entry);
        EXPECT_EQ(users.GetDescription(entry), entry);
    }
}

TEST_F(UserListing, RequeryForgetsEntriesNoLongerListed) {
    testsupport::ListBoxDouble list;
    cUsers users(chosen);
    users.EnumUsers(list, kAd, QStringLiteral("DC1"), true);
    // The user is deleted directly in the directory, so the cUsers instance learns of it only
    // through the next listing.
    directory::IADsContainer(
        directory::ADsGetObject(QStringLiteral("LDAP://CN=Users,DC=corp,DC=example")))
        .Delete(QStringLiteral("user"), QStringLiteral("CN=Dave Brown"));
    users.EnumUsers(list, kAd, QStringLiteral("DC1"), true);
    EXPECT_EQ(users.GetSamAccountName(kDave), "");
    // Frank is still found, which shows that the table was filled again and not merely emptied.
    EXPECT_EQ(users.GetSamAccountName(kFrank), "frank");
}

}  // namespace
}  // namespace usersops

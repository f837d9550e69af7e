/*
 * Lists groups through cGroups into a list box double and checks the entries, then checks the
 * lookups that turn a listed LDAP path into an account name, common name or description. A listing
 * test first puts up a test network and sets the environment flags, and only then calls listed(),
 * because the listing depends on both. The second flag decides how an LDAP domain is read: with it
 * the whole tree is queried and the lookup table is filled, without it the paths are listed and
 * the table stays empty. That table belongs to the cGroups object, so a lookup has to use the same
 * object that did the listing.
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

// Puts a stray entry in the list before the listing starts. If EnumAllGroups did not clear the
// list, a listing without results would come back with one entry and the isEmpty() checks would
// fail.
QStringList listed(cGroups& groups, const QString& domain, const QString& computer, bool isDomain) {
    ListBoxDouble list;
    list.AddItem(QStringLiteral("left over"));
    groups.EnumAllGroups(list, domain, computer, isDomain);
    return list.items;
}

}  // namespace

// Checks with contains() because the order of the entries is not part of the expectation. Staff
// and Newsletter must carry the [-...-] mark while Printing stays bare, and Administrators, a
// local group of WS01, must not slip into the domain's list.
TEST(EnumAllGroups, NtDomainMarksItsGlobalGroups) {
    testsupport::TestNetwork net(ntNetwork());
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    cGroups groups;
    const QStringList entries = listed(groups, kNtDomain, QStringLiteral("SALESPDC"), true);
    EXPECT_TRUE(entries.contains(QStringLiteral("[-Staff-]"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("[-Newsletter-]")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Printing")));
    EXPECT_FALSE(entries.contains(QStringLiteral("left over")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Administrators")));
}

TEST(EnumAllGroups, NtComputerListsItsLocalGroupsByName) {
    testsupport::TestNetwork net(ntNetwork());
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    cGroups groups;
    // Compares the whole list, so a missing, additional or reordered entry fails here.
    EXPECT_EQ(listed(groups, kNtDomain, QStringLiteral("WS01"), false),
              (QStringList{QStringLiteral("Administrators"), QStringLiteral("Users")}));
    EXPECT_TRUE(listed(groups, kNtDomain, QStringLiteral("WS02"), false).isEmpty());
}

TEST(EnumAllGroups, ListingFailureOfEveryBranchIsShownAndLeavesTheListEmpty) {
    testsupport::TestNetwork net(adNetwork());
    const QString nowhere = QStringLiteral("LDAP://DC=nowhere,DC=example");
    struct Case {
        QString domain;
        QString computer;
        bool isDomain;
        bool win2000;
    };
    // The failing targets go through different branches: a computer, a WinNT domain, and an LDAP
    // domain with and without the Windows 2000 flag.
    const Case cases[] = {{QStringLiteral("WinNT://CORP"), QStringLiteral("NOSUCHPC"), false, true},
                          {QStringLiteral("WinNT://NOWHERE"), QString(), true, true},
                          {nowhere, QStringLiteral("DC1"), true, true},
                          {nowhere, QStringLiteral("DC1"), true, false}};
    for (const Case& c : cases) {
        modMain::SetEnvironment(false, c.win2000, QStringLiteral("WS01"));
        // A fresh script for every case, with its message registered before the listing, since the
        // listing is what raises it.
        testsupport::ScriptedUi ui;
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        cGroups groups;
        EXPECT_TRUE(listed(groups, c.domain, c.computer, c.isDomain).isEmpty())
            << c.domain.toStdString();
    }
}

TEST(EnumAllGroups, AdDomainOnWindows2000QueriesTheWholeTreeAndFillsTheLookupTable) {
    testsupport::TestNetwork net(adNetwork());
    modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
    cGroups groups;
    const QString salesTeam = QStringLiteral("LDAP://CN=Sales Team,OU=Sales,DC=corp,DC=example");
    const QStringList entries = listed(groups, kAdDomain, QStringLiteral("DC1"), true);
    // Four entries here against three without the flag: the query also reaches Sales Team, which
    // lies under OU=Sales.
    EXPECT_EQ(entries.size(), 4) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(adPath(QStringLiteral("CN=Domain Admins"))));
    EXPECT_TRUE(entries.contains(salesTeam));

    // The path is put in upper case to show that the lookup ignores case. The account name
    // "maillist" differs from the common name "Mail List", so a mix-up of the two values would be
    // noticed.
    const QString mailList = adPath(QStringLiteral("CN=Mail List")).toUpper();
    EXPECT_EQ(groups.GetSamAccountName(mailList), QStringLiteral("maillist"));
    EXPECT_EQ(groups.GetCommonName(mailList), QStringLiteral("Mail List"));
    // A group without a description gives an empty text. QString() equals any empty string, so
    // null and empty are not told apart here.
    EXPECT_EQ(groups.GetDescription(mailList), QString());
    EXPECT_EQ(groups.GetDescription(adPath(QStringLiteral("CN=Domain Admins"))),
              QStringLiteral("Administrators of the domain"));
    EXPECT_EQ(groups.GetSamAccountName(salesTeam), QStringLiteral("Sales Team"));
    EXPECT_EQ(groups.GetSamAccountName(adPath(QStringLiteral("CN=Nobody"))), QString());
}

TEST(EnumAllGroups, AdDomainElsewhereListsOnlyTheGroupsDirectlyInUsers) {
    testsupport::TestNetwork net(adNetwork());
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    cGroups groups;
    const QStringList entries = listed(groups, kAdDomain, QStringLiteral("DC1"), true);
    EXPECT_EQ(entries.size(), 3) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(adPath(QStringLiteral("CN=Helpdesk"))));
    EXPECT_FALSE(entries.contains(adPath(QStringLiteral("CN=Alice Smith"))));
    // Listed without the query, the paths are not in the lookup table.
    EXPECT_EQ(groups.GetSamAccountName(adPath(QStringLiteral("CN=Helpdesk"))), QString());
}

TEST(GroupLookups, PlainNamesPassThroughAndUnlistedPathsGiveNothing) {
    cGroups groups;
    EXPECT_EQ(groups.GetSamAccountName(QStringLiteral("Staff")), QStringLiteral("Staff"));
    EXPECT_EQ(groups.GetCommonName(QStringLiteral("[-Staff-]")), QStringLiteral("[-Staff-]"));
    EXPECT_EQ(groups.GetSamAccountName(adPath(QStringLiteral("CN=Helpdesk"))), QString());
    EXPECT_EQ(groups.GetDescription(QStringLiteral("ldap://cn=x")), QString());
}

TEST(GroupLookups, EachInstanceKeepsItsOwnTable) {
    testsupport::TestNetwork net(adNetwork());
    modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
    cGroups listing;
    cGroups other;
    // Called only to fill the table of the first object; the returned entries are not needed. A
    // table shared between objects would let the second one find the group as well.
    listed(listing, kAdDomain, QStringLiteral("DC1"), true);
    const QString admins = adPath(QStringLiteral("CN=Domain Admins"));
    EXPECT_EQ(listing.GetSamAccountName(admins), QStringLiteral("Domain Admins"));
    EXPECT_EQ(other.GetSamAccountName(admins), QString());
}

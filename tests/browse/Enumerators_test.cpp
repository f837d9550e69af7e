// The two domain enumerators on a small network: what they list, in which order, the note
// boxes, the computer query and its look-up table.
#include <gtest/gtest.h>

#include "FakeNetwork.h"
#include "browse/cADSI_NT.h"
#include "browse/cADSI_Win2000.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"

namespace {

using browsetest::FakeNetwork;
using testsupport::ListBoxDouble;

// Calls the two enumerators directly, without a window, and reads what they put into a list
// double. The fixture's fake network can be altered before a call, for instance to take away the
// controller or make a domain unreachable. Each note box must be scripted before the call that
// shows it, and the NT enumerator shows none. An LDAP listing also fills the table from which the
// Windows 2000 enumerator later answers its look-ups.
const QString kWinNtNote =
    QStringLiteral("Note: We can determine the PDC via the 'NetGetDCName' API call.");
const QString kLdapNote = QStringLiteral(
    "Note: The only easy way to tell if a computer is a DC is if it has 'OU = Domain "
    "Controllers'\r\n\r\nThis isn't a sure thing, since admins can move them anywhere they "
    "want.");
const QString kCorp = QStringLiteral("LDAP://DC=corp,DC=example");
const QString kWs01 = QStringLiteral("LDAP://CN=WS01,CN=Computers,DC=corp,DC=example");
const QString kWs02 = QStringLiteral("LDAP://CN=WS02,CN=Computers,DC=corp,DC=example");
const QString kDc1 = QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example");

class Enumerators : public ::testing::Test {
  protected:
    void SetUp() override { modMain::SetEnvironment(false, true, QStringLiteral("SALESWS1")); }
    // The entry put in first shows that GetComputers clears the list before filling it. When the
    // call throws, nothing is returned, so the failure test reads list.items itself.
    QStringList computersOf(DomainEnumerator& e, const QString& domain) {
        list.items = {QStringLiteral("left over")};
        e.GetComputers(list, domain);
        return list.items;
    }

    FakeNetwork net{FakeNetwork::standard()};
    testsupport::ScriptedUi ui;
    ListBoxDouble list;
};

TEST_F(Enumerators, NtListsOnlyWinNtDomainsAndAppendsOnEveryCall) {
    cADSI_NT nt;
    nt.GetDomains(list);
    EXPECT_EQ(list.items, QStringList({"WinNT://SALES", "WinNT://CORP"}));
    nt.GetDomains(list);
    // Two domains from each of the two calls make 4: GetDomains does not clear the list, unlike
    // GetComputers.
    EXPECT_EQ(list.items.size(), 4);
}

TEST_F(Enumerators, Win2000ListsWinNtDomainsThenLdapDomains) {
    cADSI_Win2000 w2k;
    w2k.GetDomains(list);
    EXPECT_EQ(list.items, QStringList({"WinNT://SALES", "WinNT://CORP", kCorp}));
}

TEST_F(Enumerators, NtListsTheControllerBracketedFirstAndAgainByName) {
    cADSI_NT nt;
    EXPECT_EQ(computersOf(nt, QStringLiteral("WinNT://SALES")),
              QStringList({"[SALESPDC]", "SALESPDC", "SALESWS1", "SALESWS2"}));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(Enumerators, Win2000ListsTheControllerOnceAfterItsNote) {
    cADSI_Win2000 w2k;
    // The controller's name is compared trimmed and in any case.
    net.domains()[0].pdc = QStringLiteral("salespdc");
    for (const char* path : {"WinNT://SALES", "winnt://sales"}) {
        ui.expectMessage(kWinNtNote);
        // The bracketed entry keeps the network's spelling, salespdc, while the computer SALESPDC
        // is dropped as the same machine. The second path shows that the provider prefix is
        // matched in any letter case too.
        EXPECT_EQ(computersOf(w2k, QString::fromLatin1(path)),
                  QStringList({"[salespdc]", "SALESWS1", "SALESWS2"}))
            << path;
    }
}

// An empty or blank controller name gives no bracketed entry, and then the Windows 2000 enumerator
// has nothing to leave out, so SALESPDC stays as a plain one. A controller without any computers
// is still listed.
TEST_F(Enumerators, ControllerEntryDependsOnAControllerBeingFound) {
    struct Case {
        const char* pdc;
        bool computers;
        QStringList expected;
    } cases[] = {
        {"", true, {"SALESPDC", "SALESWS1", "SALESWS2"}},
        {"   ", true, {"SALESPDC", "SALESWS1", "SALESWS2"}},
        {"SALESPDC", false, {"[SALESPDC]"}},
    };
    for (const Case& c : cases) {
        net.domains()[0].pdc = QString::fromLatin1(c.pdc);
        // The computers stay removed for the rest of the loop, so this case has to be the last
        // one.
        if (!c.computers) net.domains()[0].computers.clear();
        cADSI_NT nt;
        EXPECT_EQ(computersOf(nt, QStringLiteral("WinNT://SALES")), c.expected) << c.pdc;
        cADSI_Win2000 w2k;
        ui.expectMessage(kWinNtNote);
        EXPECT_EQ(computersOf(w2k, QStringLiteral("WinNT://SALES")), c.expected) << c.pdc;
    }
}

TEST_F(Enumerators, NoControllerIsAskedForOnThe9xPlatform) {
    // The first argument stands for the 9x platform. The network still names a controller, but the
    // listing has no bracketed entry.
    modMain::SetEnvironment(true, false, QString());
    cADSI_NT nt;
    EXPECT_EQ(computersOf(nt, QStringLiteral("WinNT://SALES")),
              QStringList({"SALESPDC", "SALESWS1", "SALESWS2"}));
}

TEST_F(Enumerators, LdapListingQueriesTheDomainAndListsPathsInQueryOrder) {
    cADSI_Win2000 w2k;
    for (const QString& path : {kCorp, QStringLiteral("ldap://DC=corp,DC=example")}) {
        ui.expectMessage(kLdapNote);
        EXPECT_EQ(computersOf(w2k, path), QStringList({kDc1, kWs01, kWs02}));
        EXPECT_EQ(net.commands.last(),
                  QLatin1Char('<') + path +
                      QStringLiteral(">;(objectCategory=computer);sAMAccountName,Description,"
                                     "ADsPath,name;subtree"));
    }
    // Two listings of three computers leave three rows, not six: each LDAP listing replaces the
    // table.
    EXPECT_EQ(w2k.computerTable().rowCount(), 3);
}

TEST_F(Enumerators, LookUpsAnswerFromTheLastLdapListing) {
    cADSI_Win2000 w2k;
    // Before the first LDAP listing the table is empty, and an LDAP path then gives the empty
    // text.
    EXPECT_EQ(w2k.GetCommonName(kWs01), QString());
    ui.expectMessage(kLdapNote);
    w2k.GetComputers(list, kCorp);
    // A WinNT listing leaves the table alone.
    ui.expectMessage(kWinNtNote);
    w2k.GetComputers(list, QStringLiteral("WinNT://SALES"));

    EXPECT_EQ(w2k.GetCommonName(kWs01), QStringLiteral("WS01"));
    EXPECT_EQ(w2k.GetDescription(kWs01), QStringLiteral("Front desk"));
    EXPECT_EQ(w2k.GetSamAccountName(kWs01.toLower()), QStringLiteral("WS01$"));
    // Several descriptions make no single text; the rest of the row is kept.
    EXPECT_EQ(w2k.GetDescription(kWs02), QString());
    EXPECT_EQ(w2k.GetCommonName(kWs02), QStringLiteral("WS02"));
    // An LDAP path that is not in the table gives the empty text, whereas a text that is no LDAP
    // path comes back unchanged, as the loop below checks.
    EXPECT_EQ(w2k.GetCommonName(QStringLiteral("LDAP://CN=GONE,DC=corp,DC=example")), QString());
    for (const char* unchanged : {"SALESWS1", "WinNT://SALES/SALESWS1"})
        EXPECT_EQ(w2k.GetDescription(QString::fromLatin1(unchanged)),
                  QString::fromLatin1(unchanged));
}

TEST_F(Enumerators, NullDescriptionGivesTheEmptyText) {
    // The second computer of the second domain is WS01; the listing order is DC1, WS01, WS02.
    net.domains()[1].computers[1].description = directory::Variant::null();
    cADSI_Win2000 w2k;
    ui.expectMessage(kLdapNote);
    w2k.GetComputers(list, kCorp);
    EXPECT_EQ(w2k.GetDescription(kWs01), QString());
    EXPECT_EQ(w2k.GetCommonName(kWs01), QStringLiteral("WS01"));
}

TEST_F(Enumerators, LookUpsAnswerFromTheFirstOfTwoRowsThatDifferInCase) {
    core::LdapLookupTable table;
    table.append({"first$", "LDAP://CN=A,DC=x", "A", "one"});
    table.append({"second$", "ldap://cn=a,dc=x", "a", "two"});
    // The path matches both rows when case is ignored; the row appended first answers, so the
    // result is "one" and not "two".
    EXPECT_EQ(table.lookUp(QStringLiteral("LDAP://cn=A,DC=X"), core::LdapLookupTable::Description),
              QStringLiteral("one"));
}

// Texts beyond ASCII are kept whole and their paths found in any letter case, as ASCII ones.
TEST_F(Enumerators, LookUpsFindPathsBeyondAsciiInAnyCase) {
    core::LdapLookupTable table;
    table.append({"emile", "LDAP://CN=\u00c9mile,DC=x", "\u00c9mile", "M\u00fcller"});
    table.append({"zoe", "LDAP://CN=Zo\u00eb,DC=x", "", "\u4e2d"});
    EXPECT_EQ(table.lookUp(QStringLiteral("ldap://cn=\u00e9mile,dc=X"),
                           core::LdapLookupTable::Description),
              QStringLiteral("M\u00fcller"));
    EXPECT_EQ(table.lookUp(QStringLiteral("LDAP://CN=ZO\u00cb,DC=x"),
                           core::LdapLookupTable::SamAccountName),
              QStringLiteral("zoe"));
    EXPECT_EQ(
        table.lookUp(QStringLiteral("LDAP://CN=Zoe,DC=x"), core::LdapLookupTable::Description),
        QString());
    // Rows count from 0, so this is the second one. Its empty common name stays an empty field and
    // does not shift the description after it.
    const core::LdapLookupTable::Row second = table.row(1);
    EXPECT_EQ(second[core::LdapLookupTable::CommonName], QString());
    EXPECT_EQ(second[core::LdapLookupTable::Description], QStringLiteral("\u4e2d"));
}

// No message is scripted, so a note box would fail the test. The left-over entry is cleared even
// though no provider matches.
TEST_F(Enumerators, PathOfAnotherProviderListsNothingAndShowsNothing) {
    cADSI_Win2000 w2k;
    EXPECT_EQ(computersOf(w2k, QStringLiteral("NDS://TREE")), QStringList());
}

TEST_F(Enumerators, FailuresReachTheCallerAfterTheNoteAndTheClearedList) {
    net.domains()[0].unreachable = true;
    net.domains()[1].unreachable = true;
    cADSI_NT nt;
    EXPECT_THROW(computersOf(nt, QStringLiteral("WinNT://SALES")), directory::DirError);
    EXPECT_TRUE(list.items.isEmpty());
    cADSI_Win2000 w2k;
    // Both notes are queued here in the order of the two calls below; each is shown before its
    // listing fails. The NT call above needs none.
    ui.expectMessage(kWinNtNote).expectMessage(kLdapNote);
    EXPECT_THROW(computersOf(w2k, QStringLiteral("WinNT://SALES")), directory::DirError);
    EXPECT_THROW(computersOf(w2k, kCorp), directory::DirError);
    EXPECT_TRUE(list.items.isEmpty());
}

}  // namespace

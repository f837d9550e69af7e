// Typed names and passwords that a directory could misread: they either reach it intact or
// come back as the operation's own message, and never leave a half-made account.
#include "directory/DnEscape.h"
#include "support/ListBoxDouble.h"
#include "users/UsersOpsFixture.h"
#include "users/cUsers.h"

namespace usersops {
namespace {

using directory::Variant;

// Escaping depends on position for some characters. A space is escaped at the start or the end of
// a value and a number sign at the start, while "in the middle #" comes back unchanged. The comma,
// plus, equals sign, quote, backslash, angle brackets and semicolon are escaped inside the value
// too. Parentheses and the asterisk have a meaning in search filters but not in a name, so the
// last case expects no change.
TEST(LdapNames, EscapesWhatWouldEndOrSplitAValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"Smith, Jr.", "Smith\\, Jr."},
        {"a+b=c", "a\\+b\\=c"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"<x>;y", "\\<x\\>\\;y"},
        {" lead", "\\ lead"},
        {"trail ", "trail\\ "},
        {"#1", "\\#1"},
        {"in the middle #", "in the middle #"},
        {"Zoë (QA) *", "Zoë (QA) *"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(directory::escapeRdnValue(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

using BadInput = UsersOps;

TEST_F(BadInput, WinNtAccountNamesThatTheDirectoryAccepts) {
    // The choice must be filled before the constructor receives it, so this line comes first.
    useDomain(kNt);
    cUsers users(chosen);
    for (const char* name : {"Mary Ann", "O'Neil", "José (temp)"}) {
        const QString n = QString::fromUtf8(name);
        EXPECT_TRUE(users.CreateUser(kNt, "SALESPDC", n, n, "Full", "Desc", "Good-pass1", true))
            << name;
        EXPECT_EQ(user(kNt + u'/' + n + QStringLiteral(",user")).FullName(), Variant("Full"));
    }
}

TEST_F(BadInput, WinNtAccountNamesThatTheDirectoryRefuses) {
    useDomain(kNt);
    cUsers users(chosen);
    testsupport::ListBoxDouble before;
    users.EnumUsers(before, kNt, "SALESPDC", true);
    for (const char* name : {"a*b", "x,y", "say \"hi\"", "w/slash"}) {
        // The expected message is set up before the call that raises it, once for each refused
        // name.
        ui.expectMessageStartingWith("Error: ");
        EXPECT_FALSE(users.CreateUser(kNt, "SALESPDC", name, name, "", "", "Good-pass1", true))
            << name;
    }
    testsupport::ListBoxDouble after;
    users.EnumUsers(after, kNt, "SALESPDC", true);
    // The two listings are compared whole, entry by entry, so an account left behind by any of the
    // four refused names would show as an extra item.
    EXPECT_EQ(after.items, before.items);
}

TEST_F(BadInput, LdapRenameKeepsSpecialCharactersInsideTheName) {
    cUsers users(chosen);
    const QString newName = QString::fromUtf8("Lab, Frank (Zoë) + co");
    EXPECT_TRUE(users.RenameUser(kAd, "DC1", kFrank, "frank", newName, "d", "f", true));
    testsupport::ListBoxDouble list;
    users.EnumUsers(list, kAd, "DC1", true);
    QString moved;
    // The new path is not known in advance because its name part is escaped, so the entry is found
    // by the account name "frank", which the rename leaves alone.
    for (const QString& entry : list.items)
        if (users.GetSamAccountName(entry) == "frank") moved = entry;
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(users.GetCommonName(moved), newName);
    // Frank starts under OU=Labs, yet the renamed entry is expected under CN=Users: the rename
    // also moves the user there.
    EXPECT_TRUE(
        moved.endsWith(QStringLiteral(",CN=Users,DC=corp,DC=example"), Qt::CaseInsensitive));
    EXPECT_EQ(directory::ADsGetObject(moved)->Get("cn").toText(), newName);
}

TEST_F(BadInput, LdapRenameToAnAttackShapedNameStaysOneName) {
    cUsers users(chosen);
    // Without escaping this would place the user under another container.
    const QString newName = QStringLiteral("evil,OU=Labs");
    EXPECT_TRUE(users.RenameUser(kAd, "DC1", kDave, "dave", newName, "d", "f", true));
    // The expected path escapes the comma but leaves the equals sign bare, where escapeRdnValue
    // would write "OU\=Labs". Binding to the path and reading cn tests the name itself and does
    // not depend on which spelling is used.
    EXPECT_EQ(directory::ADsGetObject(
                  QStringLiteral("LDAP://CN=evil\\,OU=Labs,CN=Users,DC=corp,DC=example"))
                  ->Get("cn")
                  .toText(),
              newName);
}

}  // namespace
}  // namespace usersops

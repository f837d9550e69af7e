// The account operations: each one's success, refusal and failure, on both providers.
#include <QDate>
#include <QDateTime>

#include "directory/ErrorCodes.h"
#include "support/DateZones.h"
#include "support/ListBoxDouble.h"
#include "ui/Services.h"
#include "users/UsersOpsFixture.h"
#include "users/cUsers.h"

namespace usersops {
namespace {

using directory::Variant;

const QString kPdc = QStringLiteral("SALESPDC");
const QString kAlicePath = QStringLiteral("WinNT://SALES/alice,user");
// expectMessage compares the whole text, so this constant and the next must match the shown
// message character for character, punctuation included.
const QString kCantAndMust = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Must change password' at the same "
    "time with the WinNT provider'");
const QString kCantAndNever = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Password never expires' at the same "
    "time with the WinNT provider'");

using AccountOps = UsersOps;

// Each change is read back from the directory, so a return value of true is not enough to pass. In
// the calls on existing accounts the last argument is true for a domain account and false for one
// on a computer such as WS01.
TEST_F(AccountOps, SingleChangesOnAWinNtDomainUser) {
    cUsers users(chosen);
    EXPECT_TRUE(users.ChangeDesc(kNt, kPdc, "alice", "alice", "Head of sales", true));
    EXPECT_TRUE(users.ChangeFullName(kNt, kPdc, "alice", "alice", "Alice Smith-Jones", true));
    EXPECT_TRUE(users.SetAcctEnabled(kNt, kPdc, "alice", "alice", false, true));
    EXPECT_EQ(user(kAlicePath).Description(), Variant("Head of sales"));
    EXPECT_EQ(user(kAlicePath).FullName(), Variant("Alice Smith-Jones"));
    EXPECT_TRUE(user(kAlicePath).AccountDisabled().toBool());

    EXPECT_TRUE(users.SetAcctEnabled(kNt, kPdc, "alice", "alice", true, true));
    // Enabling an account that is already enabled must leave it enabled: the call sets a state and
    // does not toggle it.
    EXPECT_TRUE(users.SetAcctEnabled(kNt, kPdc, "alice", "alice", true, true));
    EXPECT_FALSE(user(kAlicePath).AccountDisabled().toBool());
    EXPECT_TRUE(ui.boxes().empty());
}

// The writes name the LDAP path and the reads the WinNT path of the same account, so the test
// fails if a change stays visible in one view only.
TEST_F(AccountOps, ChangesThroughLdapAreSeenThroughWinNt) {
    cUsers users(chosen);
    EXPECT_TRUE(users.ChangeDesc(kAd, "DC1", "dave", kDave, "Architect", true));
    EXPECT_TRUE(users.SetAcctEnabled(kAd, "DC1", "dave", kDave, false, true));
    EXPECT_EQ(user("WinNT://CORP/dave,user").Description(), Variant("Architect"));
    // Bit 0x2 marks a disabled account; the other flags are left open here.
    EXPECT_TRUE(flagsOf("WinNT://CORP/dave,user") & 0x2);
}

TEST_F(AccountOps, ChangesOnAComputerLocalUser) {
    cUsers users(chosen);
    EXPECT_TRUE(users.ChangeDesc(kNt, "WS01", "kiosk", "kiosk", "Lobby", false));
    // The path has the computer between domain and user, so this reads the account on WS01 and not
    // one of the domain.
    EXPECT_EQ(user("WinNT://SALES/WS01/kiosk,user").Description(), Variant("Lobby"));
}

TEST_F(AccountOps, UnlockClearsTheLockOut) {
    cUsers users(chosen);
    // Makes sure the account starts out locked; otherwise the last check would pass even if
    // UnlockAccount did nothing.
    ASSERT_TRUE(user("WinNT://SALES/lockedlee,user").IsAccountLocked().toBool());
    EXPECT_TRUE(users.UnlockAccount(kNt, kPdc, "lockedlee", "lockedlee", true));
    EXPECT_FALSE(user("WinNT://SALES/lockedlee,user").IsAccountLocked().toBool());
}

// Covers an account that vanishes before the change is made. Each failing call must return false
// and show exactly one box: one entry is queued per call, and a second box would be reported as
// unexpected.
TEST_F(AccountOps, AccountDeletedMeanwhileIsReportedAndChangesNothing) {
    cUsers users(chosen);
    directory::IADsContainer(directory::ADsGetObject(kNt)).Delete("user", "alice");
    // The steps after the failed bind have no object to work on; the bind's failure shows.
    ui.expectMessage(QStringLiteral("Error: ") +
                     directory::err::describe(directory::err::E_NERR_USER_NOT_FOUND));
    EXPECT_FALSE(users.ChangeDesc(kNt, kPdc, "alice", "alice", "gone", true));
    ui.expectMessageStartingWith("Error: ");
    // kFrank is copied first because replace changes a string in place.
    EXPECT_FALSE(users.SetAcctEnabled(kAd, "DC1", "frank",
                                      QString(kFrank).replace("Frank", "Nobody"), false, true));
}

// The steps build on each other. The refused "abc" is followed by "Secret-42", which the later
// ChangePassword needs as the old password; the attempt with "wrong-old" comes in between and must
// leave it valid.
TEST_F(AccountOps, PasswordsFollowThePolicyAndNeverShow) {
    cUsers users(chosen);
    const QString tooShort = QStringLiteral("abc");
    ui.expectMessageStartingWith("Error: ");
    EXPECT_FALSE(users.SetPassword(kNt, kPdc, "alice", "alice", tooShort, true));
    EXPECT_TRUE(users.SetPassword(kNt, kPdc, "alice", "alice", "Secret-42", true));
    ui.expectMessageStartingWith("Error: ");
    EXPECT_FALSE(users.ChangePassword(kNt, kPdc, "alice", "alice", "wrong-old", "Other-43", true));
    EXPECT_TRUE(users.ChangePassword(kNt, kPdc, "alice", "alice", "Secret-42", "Other-43", true));
    EXPECT_TRUE(users.SetPassword(kAd, "DC1", "dave", kDave, "Longer-pass7", true));
    // An error text could easily repeat its input, so the recorded boxes are searched for the
    // refused new password and the wrong old one.
    for (const auto& box : ui.boxes()) {
        for (const QString& secret : {tooShort, QStringLiteral("wrong-old")})
            EXPECT_FALSE(box.text.contains(secret)) << box.text.toStdString();
    }
}

TEST_F(AccountOps, PasswordNeverExpiresSetsOrClearsOnlyItsBit) {
    cUsers users(chosen);
    // The alice rows run in order on one account, each starting from what the row before left:
    // 0x200, 0x10200, 0x10200, 0x200. Setting and clearing are both repeated to show that the bit
    // is not flipped. The bob row shows that other bits survive: 0x10242 without 0x10000 is 0x242.
    struct Case {
        const char* name;
        bool neverExpires;
        int32_t before, after;
    } cases[] = {
        {"alice", true, 0x200, 0x10200},  {"alice", true, 0x10200, 0x10200},
        {"alice", false, 0x10200, 0x200}, {"alice", false, 0x200, 0x200},
        {"bob", false, 0x10242, 0x242},
    };
    for (const Case& c : cases) {
        const QString path = QStringLiteral("WinNT://SALES/%1,user").arg(c.name);
        // Checks the starting flags, so that a changed network or row order stops the test here
        // instead of looking like a wrong result.
        ASSERT_EQ(flagsOf(path), c.before) << c.name;
        EXPECT_TRUE(users.PasswordNeverExpires(c.neverExpires, kNt, kPdc, c.name, c.name, true));
        EXPECT_EQ(flagsOf(path), c.after) << c.name;
    }
}

TEST_F(AccountOps, PasswordNeverExpiresOnLdapWritesTheAccountControlAttribute) {
    cUsers users(chosen);
    EXPECT_TRUE(users.PasswordNeverExpires(true, kAd, "DC1", "dave", kDave, true));
    // 0x10200 is the never-expires bit 0x10000 on top of 0x200; the LDAP attribute and the WinNT
    // flags must both show it.
    EXPECT_EQ(directory::ADsGetObject(kDave)->Get("userAccountControl").toInt32(), 0x10200);
    EXPECT_EQ(flagsOf("WinNT://CORP/dave,user"), 0x10200);
}

// Unlike ChangeDesc, which shows a failed bind and returns false, PasswordNeverExpires lets the
// DirError out. Called directly it must throw without a box; inside ui::guard the same error
// becomes one message. That message is queued only after the first call, so a box shown there
// would fail as unexpected.
TEST_F(AccountOps, PasswordNeverExpiresLeavesAFailedBindToTheWindowGuard) {
    cUsers users(chosen);
    EXPECT_THROW(users.PasswordNeverExpires(true, kNt, kPdc, "ghost", "ghost", true),
                 directory::DirError);
    ui.expectMessage(QStringLiteral("Error: ") +
                     directory::err::describe(directory::err::E_NERR_USER_NOT_FOUND));
    ui::guard([&] { users.PasswordNeverExpires(true, kNt, kPdc, "ghost", "ghost", true); });
}

TEST_F(AccountOps, ExpiryDateIsTodayPlusTheDaysAtMidnight) {
    cUsers users(chosen);
    // 0 days gives today at 00:00, and 30 gives the date 30 days ahead, also at 00:00.
    for (int days : {0, 30}) {
        EXPECT_TRUE(users.UserExpiresDate(kNt, kPdc, "alice", "alice", true, days, true));
        const QDateTime expires = user(kAlicePath).AccountExpirationDate().toDateTime();
        EXPECT_EQ(expires.date(), QDate::currentDate().addDays(days));
        EXPECT_EQ(expires.time(), QTime(0, 0));
    }
    EXPECT_TRUE(users.UserExpiresDate(kNt, kPdc, "alice", "alice", false, 0, true));
    // An account without an expiry date is expected to read back as date serial -1.0.
    EXPECT_EQ(user(kAlicePath).AccountExpirationDate().toDateSerial(), -1.0);
}

TEST_F(AccountOps, ExpiryDateIsTodayOfTheDateZone) {
    cUsers users(chosen);
    testsupport::inEveryDateZone([&](const QTimeZone& zone) {
        EXPECT_TRUE(users.UserExpiresDate(kNt, kPdc, "alice", "alice", true, 1, true));
        const QDateTime expires = user(kAlicePath).AccountExpirationDate().toDateTime();
        // Tomorrow where the administrator is: for part of every day another date than UTC's.
        EXPECT_EQ(expires.date(),
                  QDateTime::currentDateTimeUtc().toTimeZone(zone).date().addDays(1));
        EXPECT_EQ(expires.time(), QTime(0, 0));
    });
}

TEST_F(AccountOps, RemovingAnLdapExpiryWritesBothMarkers) {
    cUsers users(chosen);
    // Sets an expiry first, so that the next call has something to remove; if this fails, the rest
    // would prove nothing.
    ASSERT_TRUE(users.UserExpiresDate(kAd, "DC1", "dave", kDave, true, 10, true));
    EXPECT_TRUE(users.UserExpiresDate(kAd, "DC1", "dave", kDave, false, 0, true));
    // The removal is read through LDAP and through WinNT, and neither view may keep the old date.
    EXPECT_EQ(user(kDave).AccountExpirationDate().toDateSerial(), -1.0);
    EXPECT_EQ(user("WinNT://CORP/dave,user").AccountExpirationDate().toDateSerial(), -1.0);
}

TEST_F(AccountOps, CantChangePwdSwitchesBit40) {
    useDomain(kNt);
    cUsers users(chosen);
    // Clearing comes first: alice's flags are 0x200 at the start of the never-expires rows as
    // well, so the clear bit must stay clear. Setting it then gives 0x200 + 0x40 = 0x240.
    EXPECT_TRUE(users.CantChangePwd(kNt, kPdc, "alice", "alice", false, true));
    EXPECT_EQ(flagsOf(kAlicePath), 0x200);
    EXPECT_TRUE(users.CantChangePwd(kNt, kPdc, "alice", "alice", true, true));
    EXPECT_EQ(flagsOf(kAlicePath), 0x240);
    EXPECT_TRUE(users.CantChangePwd(kNt, "WS01", "kiosk", "kiosk", true, false));
    // Masked with 0x40, because the other flags of this local account are not part of the test.
    EXPECT_EQ(flagsOf("WinNT://SALES/WS01/kiosk,user") & 0x40, 0x40);
}

TEST_F(AccountOps, CantChangePwdThroughWinNtIsSeenThroughLdap) {
    useDomain(kAd);
    cUsers users(chosen);
    EXPECT_TRUE(users.CantChangePwd(kAd, "DC1", "dave", kDave, true, true));
    // 0x240 is 0x200 with the can't-change bit 0x40 added, read here from the LDAP attribute.
    EXPECT_EQ(directory::ADsGetObject(kDave)->Get("userAccountControl").toInt32(), 0x240);
}

TEST_F(AccountOps, CantChangePwdIsRefusedWhileThePasswordHasExpired) {
    useDomain(kNt);
    cUsers users(chosen);
    // Clearing is refused like setting, with the same message: the expired password blocks the
    // call whichever state is asked for.
    for (bool state : {true, false}) {
        ui.expectMessage(kCantAndMust);
        EXPECT_FALSE(users.CantChangePwd(kNt, kPdc, "carol", "carol", state, true));
    }
    // The refused calls must leave the flags alone; in particular 0x40 has not been added.
    EXPECT_EQ(flagsOf("WinNT://SALES/carol,user"), 0x200);
}

// Each account carries a setting that conflicts, and both directions are refused. bob has both
// conflicts, as his flags 0x10242 contain 0x40 and 0x10000, yet only the can't-change message is
// expected: that conflict takes precedence, and one box is shown per call.
TEST_F(AccountOps, MustChangePwdRefusesConflictingBits) {
    useDomain(kNt);
    cUsers users(chosen);
    struct Case {
        const char* name;
        const QString* message;
    } cases[] = {{"dan", &kCantAndMust}, {"erin", &kCantAndNever}, {"bob", &kCantAndMust}};
    for (const Case& c : cases) {
        for (bool state : {true, false}) {
            ui.expectMessage(*c.message);
            EXPECT_FALSE(users.MustChangePwd(kNt, kPdc, c.name, c.name, state, true)) << c.name;
        }
    }
}

TEST_F(AccountOps, MustChangePwdSetsAndClearsPasswordExpired) {
    useDomain(kAd);
    cUsers users(chosen);
    const QString ntDave = QStringLiteral("WinNT://CORP/dave,user");
    EXPECT_TRUE(users.MustChangePwd(kAd, "DC1", "dave", kDave, true, true));
    // The state is read from the PasswordExpired property at the WinNT path, although the call
    // itself names the LDAP path.
    EXPECT_TRUE(directory::ADsGetObject(ntDave)->Get("PasswordExpired").toBool());
    EXPECT_TRUE(users.MustChangePwd(kAd, "DC1", "dave", kDave, false, true));
    EXPECT_FALSE(directory::ADsGetObject(ntDave)->Get("PasswordExpired").toBool());
}

TEST_F(AccountOps, DeleteUser) {
    useDomain(kNt);
    cUsers users(chosen);
    EXPECT_TRUE(users.DeleteUser(kNt, kPdc, "alice", "alice", true));
    // Binding to the old path must now fail, which shows that the account is gone and not merely
    // reported as deleted.
    EXPECT_THROW(directory::ADsGetObject(kAlicePath), directory::DirError);
    EXPECT_TRUE(users.DeleteUser(kNt, "WS01", "kiosk", "kiosk", false));
    EXPECT_THROW(directory::ADsGetObject("WinNT://SALES/WS01/kiosk,user"), directory::DirError);

    ui.expectMessageStartingWith("Failed to delete user, ghost\r\n");
    EXPECT_FALSE(users.DeleteUser(kNt, kPdc, "ghost", "ghost", true));
    const QString text = ui.boxes().back().text;
    // The prefix check would also accept a box that ends after the line break; this one demands
    // that some text follows it.
    EXPECT_GT(text.size(), QStringLiteral("Failed to delete user, ghost\r\n").size());
}

TEST_F(AccountOps, CreateUserInTheDomain) {
    useDomain(kNt);
    cUsers users(chosen);
    // The call names WS01 and passes false, but the account is expected directly below SALES, as a
    // domain account.
    EXPECT_TRUE(users.CreateUser(kNt, "WS01", "newbie", "newbie", "New Bie", "Intern",
                                 "Newbie-pass1", false));
    EXPECT_EQ(user("WinNT://SALES/newbie,user").FullName(), Variant("New Bie"));
    EXPECT_EQ(user("WinNT://SALES/newbie,user").Description(), Variant("Intern"));
}

TEST_F(AccountOps, CreateUserInAnActiveDirectoryDomainIsSeenThroughLdap) {
    useDomain(kAd);
    cUsers users(chosen);
    EXPECT_TRUE(
        users.CreateUser(kAd, "DC1", "gina", "gina", "Gina Gold", "Sales", "Gina-pass12", true));
    // The list double takes the listing without a widget. Its entries are not plain account names,
    // so each goes through GetSamAccountName before it is compared.
    testsupport::ListBoxDouble list;
    users.EnumUsers(list, kAd, "DC1", true);
    bool found = false;
    for (const QString& entry : list.items) found |= users.GetSamAccountName(entry) == "gina";
    EXPECT_TRUE(found);
}

// A refused password must undo or prevent the whole creation: binding to the new path throws, and
// the message does not repeat the password.
TEST_F(AccountOps, RefusedPasswordLeavesNoAccountBehind) {
    useDomain(kNt);
    cUsers users(chosen);
    ui.expectMessageStartingWith("Error: ");
    EXPECT_FALSE(users.CreateUser(kNt, kPdc, "shorty", "shorty", "", "", "abc", true));
    EXPECT_THROW(directory::ADsGetObject("WinNT://SALES/shorty,user"), directory::DirError);
    EXPECT_FALSE(ui.boxes().back().text.contains("abc"));
}

TEST_F(AccountOps, CreatingAnExistingAccountFails) {
    useDomain(kNt);
    cUsers users(chosen);
    ui.expectMessageStartingWith("Error: ");
    EXPECT_FALSE(users.CreateUser(kNt, kPdc, "alice", "alice", "Other", "", "Other-pass1", true));
    // The full name is still the old one and not "Other", so the failed creation has not written
    // over the existing account.
    EXPECT_EQ(user(kAlicePath).FullName(), Variant("Alice Smith"));
}

TEST_F(AccountOps, RenameWinNtDomainAndLocalAccounts) {
    cUsers users(chosen);
    EXPECT_TRUE(
        users.RenameUser(kNt, kPdc, "alice", "alice", "alicia", "Renamed", "Alicia S", true));
    // A rename must leave nothing under the old name; the new name then carries the full name and
    // description passed in the same call.
    EXPECT_THROW(directory::ADsGetObject(kAlicePath), directory::DirError);
    EXPECT_EQ(user("WinNT://SALES/alicia,user").FullName(), Variant("Alicia S"));
    EXPECT_EQ(user("WinNT://SALES/alicia,user").Description(), Variant("Renamed"));

    EXPECT_TRUE(users.RenameUser(kNt, "WS01", "kiosk", "kiosk", "booth", "", "Booth", false));
    EXPECT_EQ(user("WinNT://SALES/WS01/booth,user").FullName(), Variant("Booth"));
}

// The source account does not exist, so the failure must come without creating anything under the
// new name.
TEST_F(AccountOps, FailedRenameSavesNothing) {
    cUsers users(chosen);
    ui.expectMessageStartingWith("Error: ");
    EXPECT_FALSE(users.RenameUser(kNt, kPdc, "ghost", "ghost", "spirit", "d", "f", true));
    EXPECT_THROW(directory::ADsGetObject("WinNT://SALES/spirit,user"), directory::DirError);
}

// Here the path comes third and the account name fourth, the reverse of the other LDAP calls, such
// as ChangeDesc with "dave" and then kDave. The new name becomes the CN, and the object is looked
// up below CN=Users while the old path must no longer bind.
TEST_F(AccountOps, LdapRenameMovesIntoTheUsersContainer) {
    cUsers users(chosen);
    EXPECT_TRUE(
        users.RenameUser(kAd, "DC1", kFrank, "frank", "Frank Field", "Moved", "Frank F", true));
    EXPECT_THROW(directory::ADsGetObject(kFrank), directory::DirError);
    const auto moved = user("LDAP://CN=Frank Field,CN=Users,DC=corp,DC=example");
    EXPECT_EQ(moved.Description(), Variant("Moved"));
    EXPECT_EQ(moved.FullName(), Variant("Frank F"));
}

}  // namespace
}  // namespace usersops

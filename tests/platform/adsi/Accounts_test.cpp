// What users and groups do: passwords that are never readable, account-control bits, lock-out,
// expiry, and group membership through both namespaces.
#include <gtest/gtest.h>

#include <QFile>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "platform/adsi/embedded/Management.h"
#include "support/DateZones.h"
#include "support/ErrorNumber.h"
#include "support/TestNetwork.h"

using namespace directory;
using testsupport::errorNumber;

namespace {

// Keeps the order in which the collection yields its members, so comparing the result with a
// QStringList checks the order as well as the names.
QStringList memberNames(const Variant& collection) {
    QStringList out;
    for (const ObjectPtr& m : children(collection.toObject())) out.append(m->Name());
    return out;
}

// Every value an object answers, as text where it has one.
QString everyValue(const ObjectPtr& o, const QStringList& names) {
    // Joins the answers without a separator. A name the object refuses with DirError adds nothing
    // and the loop goes on, so a list may mix guesses with real property names.
    QString all;
    for (const QString& name : names) {
        try {
            all += o->Get(name).toText();
        } catch (const DirError&) {
        }
    }
    return all;
}

// GoogleTest builds a new fixture for each test, so every test starts from a freshly made network
// and password, lock-out or membership changes don't carry over to the next.
class Accounts : public ::testing::Test {
  protected:
    testsupport::TestNetwork net{adsitest::smallNetwork()};
    // Tries the password by opening a management connection to WS01 with it. A refusal returns
    // false, but one with any number other than access denied also fails the test, so an unrelated
    // error can't pass for a wrong password.
    bool logsOn(const QString& user, const QString& password) {
        try {
            platform::embedded::managementInstances("WS01", "Win32_OperatingSystem", user,
                                                    password);
            return true;
        } catch (const DirError& e) {
            EXPECT_EQ(e.number(), err::WBEM_E_ACCESS_DENIED);
            return false;
        }
    }
};

}  // namespace

TEST_F(Accounts, PasswordsFollowThePolicyAndTheOldPassword) {
    IADsUser alice(ADsGetObject("WinNT://CORP/alice"));
    // "short" has five characters, one fewer than the six that PasswordMinimumLength reports for
    // alice.
    EXPECT_EQ(errorNumber([&] { alice.SetPassword("short"); }), err::E_NERR_PASSWORD_TOO_SHORT);
    EXPECT_EQ(errorNumber([&] { alice.ChangePassword("wrong-one", "fake-alice-2"); }),
              err::E_INVALID_PASSWORD);
    // Neither refused call may have touched the stored password. This has to run before the
    // successful change below, which retires the old one.
    EXPECT_TRUE(logsOn("CORP\\alice", "fake-alice-1"));
    alice.ChangePassword("fake-alice-1", "fake-alice-2");
    EXPECT_FALSE(logsOn("CORP\\alice", "fake-alice-1"));
    EXPECT_TRUE(logsOn("alice", "fake-alice-2"));
    // Unlike ChangePassword, SetPassword asks for no old password.
    alice.SetPassword("fake-alice-3");
    EXPECT_TRUE(logsOn("CORP\\alice", "fake-alice-3"));
    // The computer's own accounts have its own, shorter minimum.
    IADsUser(ADsGetObject("WinNT://WS01/Administrator")).SetPassword("x");
    EXPECT_TRUE(logsOn("WS01\\Administrator", "x"));
}

TEST_F(Accounts, APasswordIsNeverReadBack) {
    const QString secret = QStringLiteral("fake-secret-77");
    ObjectPtr user = ADsGetObject("WinNT://CORP/alice");
    IADsUser(user).SetPassword(secret);
    const QStringList guesses = {"Password", "userPassword", "unicodePwd",
                                 "secret",   "hash",         "$secret"};
    EXPECT_FALSE(everyValue(user, guesses).contains(secret));
    ObjectPtr ldap = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    EXPECT_FALSE(everyValue(ldap, guesses).contains(secret));
    QStringList all = {"cn", "sAMAccountName", "displayName", "description", "pwdLastSet"};
    EXPECT_FALSE(everyValue(ldap, all).contains(secret));
    // The empty suffix reads the network file itself. "-wal" is SQLite's write-ahead log, where a
    // committed change can sit before it reaches the main file; the log need not exist, hence the
    // skip.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(net.path() + suffix);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(secret.toUtf8()));
        // The password alice has before the test sets a new one, so the text a network is loaded
        // from must not leave it in the file either.
        EXPECT_FALSE(bytes.contains("fake-alice-1"));
    }
}

TEST_F(Accounts, LockOutCanOnlyBeCleared) {
    ObjectPtr bob = ADsGetObject("WinNT://CORP/bob");
    IADsUser user(bob);
    EXPECT_TRUE(user.IsAccountLocked().toBool());
    // 0x10 is the lock-out bit of the user flags; it has to agree with IsAccountLocked.
    EXPECT_EQ(bob->Get("UserFlags").toInt32() & 0x10, 0x10);
    EXPECT_EQ(errorNumber([&] { user.setIsAccountLocked(true); }), err::E_INVALID_PARAMETER);
    ObjectPtr alice = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    // The refusal comes from Put itself, before any SetInfo.
    EXPECT_EQ(errorNumber([&] { alice->Put("lockoutTime", int64_t(12345)); }),
              err::E_INVALID_PARAMETER);
    // 512 marks a normal account. Writing the lock-out bit along with it raises no error, yet the
    // account stays unlocked.
    alice->Put("userAccountControl", int32_t(512 | 0x10));
    alice->SetInfo();
    EXPECT_FALSE(IADsUser(ADsGetObject("WinNT://CORP/alice")).IsAccountLocked().toBool());
    user.setIsAccountLocked(false);
    bob->SetInfo();
    EXPECT_FALSE(IADsUser(ADsGetObject("WinNT://CORP/bob")).IsAccountLocked().toBool());
    // Clearing the lock through WinNT shows in LDAP as a lockoutTime of zero.
    EXPECT_EQ(ADsGetObject("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example")
                  ->Get("lockoutTime")
                  .toInt64(),
              0);
}

TEST_F(Accounts, AccountControlBitsAndPasswordExpiry) {
    ObjectPtr bob = ADsGetObject("WinNT://CORP/bob");
    // 66048 is 65536 (password never expires) plus 512 (normal account). The lock-out bit is
    // masked off because bob starts out locked.
    EXPECT_EQ(bob->Get("UserFlags").toInt32() & ~0x10, 66048);
    EXPECT_EQ(bob->Get("PasswordExpired").toInt32(), 1);  // no password was ever set
    IADsUser(bob).setAccountDisabled(true);
    bob->Put("PasswordExpired", int32_t(0));
    bob->SetInfo();
    ObjectPtr ldap = ADsGetObject("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example");
    // Disabling adds bit 2, giving 66050. Bob is still locked here, but userAccountControl doesn't
    // show 0x10 as UserFlags does.
    EXPECT_EQ(ldap->Get("userAccountControl").toInt32(), 66048 | 2);
    // Putting PasswordExpired to 0 stamps a time on a password that had none.
    EXPECT_GT(ldap->Get("pwdLastSet").toInt64(), 0);
    EXPECT_EQ(ADsGetObject("WinNT://CORP/bob")->Get("PasswordExpired").toInt32(), 0);
    // A password that never expires has no expiration date; others expire after 42 days.
    EXPECT_EQ(errorNumber([&] { bob->Get("PasswordExpirationDate"); }),
              err::E_ADS_PROPERTY_NOT_FOUND);
    ObjectPtr alice = ADsGetObject("WinNT://CORP/alice");
    double changed = alice->Get("PasswordLastChanged").toDateSerial();
    // Date serials count days, so the difference is the maximum age itself; the tolerance absorbs
    // floating-point rounding.
    EXPECT_NEAR(alice->Get("PasswordExpirationDate").toDateSerial() - changed, 42.0, 1e-6);
    EXPECT_EQ(alice->Get("PasswordMinimumLength").toInt32(), 6);
}

TEST_F(Accounts, AccountExpiryUsesTheMarkerDateForNever) {
    ObjectPtr alice = ADsGetObject("WinNT://CORP/alice");
    EXPECT_EQ(alice->Get("AccountExpirationDate").toDateSerial(), -1.0);
    QDateTime when(QDate(2027, 3, 1), QTime(0, 0));
    IADsUser(alice).setAccountExpirationDate(Variant::fromDateTime(when));
    alice->SetInfo();
    // Reloads the properties, so the next line reads what was stored and not the value just put.
    alice->GetInfo();
    EXPECT_EQ(alice->Get("AccountExpirationDate").toDateTime(), when);
    // The LDAP way of removing it: the raw value, then the marker date.
    ObjectPtr ldap = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    ldap->Put("AccountExpires", int16_t(-1));
    ldap->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("AccountExpirationDate").toDateSerial(),
              -1.0);
    IADsUser(alice).setAccountExpirationDate(Variant::date(-1.0));
    alice->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("AccountExpirationDate").toDateSerial(),
              -1.0);
}

// The WinNT view shows the expiry in the zone of the machine that reads it; the directory keeps
// the instant. Set in one zone, it is the same instant in the directory's own form.
TEST_F(Accounts, AnExpiryDateIsStoredAsTheInstantOfTheWallClockInTheDateZone) {
    // Milliseconds from 1601-01-01, the directory's epoch, to 1970-01-01.
    constexpr qint64 kFileTimeEpochMs = 11644473600000LL;
    // New York's clocks jump from 2:00 to 3:00, so 1:30 is 06:30 UTC and 3:30 is 07:30 UTC: two
    // hours apart on the wall, one hour apart as instants. A fixed offset would get one of them
    // wrong.
    const QDateTime wallClocks[] = {
        QDateTime(QDate(2027, 3, 1), QTime(0, 0)),
        // Either side of the hour New York skips on 8 March 2026.
        QDateTime(QDate(2026, 3, 8), QTime(1, 30)),
        QDateTime(QDate(2026, 3, 8), QTime(3, 30)),
    };
    testsupport::inEveryDateZone([&](const QTimeZone& zone) {
        for (const QDateTime& wall : wallClocks) {
            SCOPED_TRACE(wall.toString(Qt::ISODate).toStdString());
            const QDateTime when(wall.date(), wall.time(), zone);
            ObjectPtr alice = ADsGetObject("WinNT://CORP/alice");
            IADsUser(alice).setAccountExpirationDate(Variant::fromDateTime(when));
            alice->SetInfo();
            ObjectPtr ldap = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
            // The directory counts 100 ns steps, 10,000 to a millisecond. For midnight on 1 March
            // 2027 in UTC: (1803859200000 + 11644473600000) * 10000 = 134483328000000000.
            EXPECT_EQ(ldap->Get("accountExpires").toInt64(),
                      (when.toMSecsSinceEpoch() + kFileTimeEpochMs) * 10000);
            const QDateTime read =
                ADsGetObject("WinNT://CORP/alice")->Get("AccountExpirationDate").toDateTime();
            // Date and time are compared separately because QDateTime's == compares instants,
            // while the wall clock is what matters here.
            EXPECT_EQ(read.date(), wall.date());
            EXPECT_EQ(read.time(), wall.time());
        }
    });
}

TEST_F(Accounts, LogonHoursAndDefaults) {
    ObjectPtr dave = ADsGetObject("WinNT://SALES/dave");
    // One bit for each hour of the week: 7 * 24 = 168 bits, or 21 bytes. All ones allow every
    // hour.
    EXPECT_EQ(dave->Get("LoginHours").toBytes(), QByteArray(21, char(0xFF)));
    EXPECT_EQ(dave->Get("PrimaryGroupID").toInt32(), 513);
    EXPECT_EQ(dave->Get("MaxStorage").toInt32(), -1);
    QByteArray hours(21, char(0));
    // Sets the two lowest bits of the second byte, which are hours 8 and 9 counted from the start
    // of the week.
    hours[1] = char(3);
    dave->Put("LoginHours", hours);
    dave->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://SALES/dave")->Get("LoginHours").toBytes(), hours);
    // Any other length than 21 bytes can't describe a week; three bytes are refused at Put.
    EXPECT_EQ(errorNumber([&] { dave->Put("LoginHours", QByteArray(3, 'x')); }),
              err::E_INVALID_PARAMETER);
}

TEST_F(Accounts, GroupMembershipThroughBothNamespaces) {
    IADsGroup accountants(ADsGetObject("WinNT://CORP/Accountants,group"));
    EXPECT_EQ(memberNames(accountants.Members()), QStringList{"alice"});
    EXPECT_TRUE(accountants.IsMember("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example"));
    EXPECT_FALSE(accountants.IsMember("WinNT://CORP/bob"));
    // Asking about an unknown account answers false, whereas adding one, further down, is an
    // error.
    EXPECT_FALSE(accountants.IsMember("WinNT://CORP/nobody"));

    // Add takes effect without SetInfo: the LDAP view bound next already lists bob.
    accountants.Add("WinNT://CORP/bob");
    EXPECT_EQ(errorNumber([&] { accountants.Add("WinNT://CORP/bob"); }), err::E_MEMBER_IN_GROUP);
    IADsGroup ldapView(ADsGetObject("LDAP://CN=Accountants,CN=Users,DC=corp,DC=example"));
    EXPECT_EQ(memberNames(ldapView.Members()), (QStringList{"CN=Alice Smith", "CN=Bob Jones"}));
    // The same duplicate gets a different error number in each namespace.
    EXPECT_EQ(errorNumber([&] { ldapView.Add("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example"); }),
              err::E_DS_ATTRIBUTE_OR_VALUE_EXISTS);
    EXPECT_EQ(ldapView->Get("member").toList().size(), 2);
    EXPECT_EQ(
        ADsGetObject("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example")->Get("memberOf").toText(),
        "CN=Accountants,CN=Users,DC=corp,DC=example");

    ldapView.Remove("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example");
    // The WinNT object was bound before the removal through LDAP, yet it must notice that bob is
    // gone.
    EXPECT_EQ(errorNumber([&] { accountants.Remove("WinNT://CORP/bob"); }),
              err::E_MEMBER_NOT_IN_GROUP);
    EXPECT_EQ(errorNumber([&] { accountants.Add("WinNT://CORP/nobody"); }), err::E_NO_SUCH_MEMBER);

    // A group of the computer WS01, holding a local account beside a domain one. A duplicate here
    // is reported with the alias error, not the one the domain group gives.
    IADsGroup admins(ADsGetObject("WinNT://CORP/WS01/Administrators,group"));
    EXPECT_EQ(memberNames(admins.Members()), (QStringList{"Administrator", "alice"}));
    EXPECT_EQ(errorNumber([&] { admins.Add("WinNT://CORP/alice"); }), err::E_MEMBER_IN_ALIAS);
    QStringList groups = memberNames(IADsUser(ADsGetObject("WinNT://CORP/alice")).Groups());
    EXPECT_EQ(groups, (QStringList{"Accountants", "Printing", "Administrators"}));
}

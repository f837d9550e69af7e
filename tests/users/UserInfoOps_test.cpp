// Reading one user's record through each branch: a WinNT domain user, an Active Directory
// user (read through the domain's WinNT view) and a computer's local user.
#include <QDate>

#include "users/UserRecordReader.h"
#include "users/UsersOpsFixture.h"
#include "users/cUsers.h"

namespace usersops {
namespace {

using directory::Variant;

class UserInfoRead : public UsersOps {
  protected:
    // Reads a user as if the domain had just been chosen in a window. The caller's cUsers is
    // replaced on the way, so nothing from an earlier read survives this call; a test about
    // leftovers has to call UserInfo directly for its second read.
    void readDomainUser(cUsers& users, const QString& domain, const QString& name,
                        const QString& entry) {
        useDomain(domain);
        // The tests construct their cUsers while the choice is still empty. This assignment gives
        // them one built from the choice that useDomain has just filled.
        users = cUsers(chosen);
        users.UserInfo(domain, QStringLiteral("SALESPDC"), name, entry, true);
    }
};

TEST_F(UserInfoRead, WinNtDomainUser) {
    cUsers users(chosen);
    readDomainUser(users, kNt, QStringLiteral("alice"), QStringLiteral("alice"));

    EXPECT_EQ(users.FullName, "Alice Smith");
    EXPECT_EQ(users.Description, "Sales lead");
    EXPECT_EQ(users.ADsClass.toLower(), "user");
    EXPECT_TRUE(
        users.ADsPath.startsWith(QStringLiteral("WinNT://SALES/alice"), Qt::CaseInsensitive));
    // This text has a small "s" in "supported", unlike the four fields checked next. The
    // comparison is case-sensitive, so the two spellings must be kept apart.
    EXPECT_EQ(users.Department, "Not supported");
    for (const QString* f : {&users.Division, &users.EmailAddr, &users.Title, &users.Manager})
        EXPECT_EQ(*f, "Not Supported");
    EXPECT_EQ(users.OfficeLocations, Variant(QStringLiteral("Not Supported")));
    EXPECT_EQ(users.LastName, "");
    EXPECT_EQ(users.LastFailedLogin, Variant(QString()));
    EXPECT_EQ(users.Parameters, "  ");  // blank parameters stay blank under WinNT
    EXPECT_EQ(users.HomeDirDrive, "H:");
    EXPECT_EQ(users.PrimaryGroupID, 513);
    EXPECT_EQ(users.PrimaryGroupIdText(), "Global/Users");
    // The fixture stores 21 bytes of ff, and 21 times 8 bits gives 168 characters, one for each
    // hour of a week.
    EXPECT_EQ(users.LogonHours, QString(168, u'1'));
    // No expiry is the text "", not the 29 December 1899 date.
    EXPECT_EQ(users.AccountExpireDate, Variant(QString()));
    EXPECT_FALSE(users.IsAcctDisabled);
    EXPECT_FALSE(users.IsPasswordExpired);
    // The stored value 512 is 0x200, which stands for this one sentence.
    EXPECT_EQ(users.UserFlags(),
              QStringList{
                  QStringLiteral("This is a default account type that represents a typical user")});
}

TEST_F(UserInfoRead, FlagsDatesAndStatesOfAnotherUserReplaceTheFormerOnes) {
    cUsers users(chosen);
    readDomainUser(users, kNt, QStringLiteral("bob"), QStringLiteral("bob"));
    EXPECT_TRUE(users.IsAcctDisabled);
    EXPECT_TRUE(users.PwdDoesnotExpire);
    EXPECT_TRUE(users.CannotChangePwd);
    // Bob's stored value 66114 is 0x10242, which has four bits with a sentence: 0x2, 0x10000, 0x40
    // and 0x200.
    EXPECT_EQ(users.UserFlags().size(), 4);
    // The kind is asserted first because the next line converts the value to a date and would mean
    // nothing for a text.
    ASSERT_EQ(users.AccountExpireDate.kind(), Variant::Kind::Date);
    EXPECT_EQ(users.AccountExpireDate.toDateTime().date(), QDate(2027, 3, 1));

    // The same instance is read again without readDomainUser, which would replace it and hide any
    // value left over from bob.
    users.UserInfo(kNt, QStringLiteral("SALESPDC"), QStringLiteral("carol"),
                   QStringLiteral("carol"), true);
    // Carol's record has pwdLastSet 0, which is what makes her password count as expired.
    EXPECT_TRUE(users.IsPasswordExpired);
    EXPECT_FALSE(users.IsAcctDisabled);
    EXPECT_FALSE(users.PwdDoesnotExpire);
    EXPECT_FALSE(users.CannotChangePwd);
    EXPECT_EQ(users.UserFlags().size(), 1);
    EXPECT_EQ(users.AccountExpireDate, Variant(QString()));
}

// With a value of 0 there is no bit to decode, so bob's four sentences and both booleans would
// remain if the read did not reset them before decoding.
TEST_F(UserInfoRead, ZeroFlagsLeaveNoTextsFromThePreviousUser) {
    cUsers users(chosen);
    readDomainUser(users, kNt, QStringLiteral("bob"), QStringLiteral("bob"));
    users.UserInfo(kNt, QStringLiteral("SALESPDC"), QStringLiteral("zed"), QStringLiteral("zed"),
                   true);
    EXPECT_TRUE(users.UserFlags().isEmpty());
    EXPECT_FALSE(users.PwdDoesnotExpire);
    EXPECT_FALSE(users.CannotChangePwd);
}

TEST(LogonHoursText, OneCharacterPerBitLowestBitFirst) {
    // 0x03 has bits 0 and 1 set and gives "11000000"; 0x80 has bit 7 set and gives "00000001". The
    // bytes keep their order, so the two halves are simply joined.
    EXPECT_EQ(users::logonHoursText(QByteArray("\x03\x80", 2)), "1100000000000001");
    EXPECT_EQ(users::logonHoursText(QByteArray()), "");
}

TEST_F(UserInfoRead, LockedAccount) {
    cUsers users(chosen);
    readDomainUser(users, kNt, QStringLiteral("lockedlee"), QStringLiteral("lockedlee"));
    // The stored flags are 512, without the lock-out bit 0x10, so the expected state has to come
    // from the lockoutTime in the fixture.
    EXPECT_TRUE(users.IsAcctLocked);
}

TEST_F(UserInfoRead, ActiveDirectoryUserThroughItsWinNtView) {
    cUsers users(chosen);
    // The account name and the listed entry differ here: "dave" is the name used in the WinNT
    // view, and the entry is the full LDAP path.
    readDomainUser(users, kAd, QStringLiteral("dave"), kDave);

    EXPECT_EQ(users.Description, "Engineer");
    EXPECT_EQ(users.HomeDirDrive, "Not supported in LDAP");
    EXPECT_EQ(users.Parameters, "None");  // blank parameters read as "None"
    EXPECT_EQ(users.PassExpireDate, Variant(QStringLiteral("Set via Group Policy Editor")));
    EXPECT_EQ(users.Department, "R&D");
    EXPECT_EQ(users.Title, "Developer");
    EXPECT_EQ(users.FirstName, "");
    // The fixture gives dave no division, so the test asks only that the WinNT placeholder does
    // not appear for an Active Directory user.
    EXPECT_NE(users.Division, "Not Supported");
    EXPECT_EQ(users.ADsClass.toLower(), "user");
    EXPECT_EQ(users.UserFlags().size(), 1);
}

TEST_F(UserInfoRead, ComputerLocalUser) {
    cUsers users(chosen);
    // The last argument, false, makes "WS01" a computer and not a domain controller, so the record
    // is that of the computer's own account. No domain has been chosen at this point.
    users.UserInfo(kNt, QStringLiteral("WS01"), QStringLiteral("Admin"), QStringLiteral("Admin"),
                   false);
    EXPECT_EQ(users.Description, "local admin");
    EXPECT_TRUE(users.ADsPath.contains(QStringLiteral("WS01/Admin"), Qt::CaseInsensitive));
    EXPECT_EQ(users.Department, "Not supported");
}

TEST_F(UserInfoRead, UnknownUserReachesTheCallerWithTheRecordCleared) {
    cUsers users(chosen);
    readDomainUser(users, kNt, QStringLiteral("bob"), QStringLiteral("bob"));
    // Bob is read first so that there is something to clear. The exception must leave the record
    // blank and not showing bob's data under another name.
    EXPECT_THROW(users.UserInfo(kNt, QStringLiteral("SALESPDC"), QStringLiteral("ghost"),
                                QStringLiteral("ghost"), true),
                 directory::DirError);
    EXPECT_FALSE(users.IsAcctDisabled);
    EXPECT_TRUE(users.UserFlags().isEmpty());
    EXPECT_EQ(users.FullName, "");
    EXPECT_TRUE(users.AccountExpireDate.isEmpty());
}

}  // namespace
}  // namespace usersops

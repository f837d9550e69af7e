// The Users window's operations on a real domain, through both namespaces, each result read
// back with samba-tool or ldapsearch.
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/TypedViews.h"
#include "realdomain/RealDomainFixture.h"
#include "support/ListBoxDouble.h"
#include "users/cUsers.h"

namespace realdomain {
namespace {

using AccountsOnTheDc = RealDomainTest;

// Cuts the number out of the ldapsearch text: what follows "userAccountControl: " up to the end of
// that line. "userAccountControl: 514" gives 514, and 514 & 0x2 is 2. An answer without the
// attribute gives 0.
int uacOf(const QString& name) {
    return RealDomainTest::ldapsearch(QStringLiteral("(sAMAccountName=%1)").arg(name),
                                      QStringLiteral("userAccountControl"))
        .section(QStringLiteral("userAccountControl: "), 1)
        .section(u'\n', 0, 0)
        .toInt();
}

TEST_F(AccountsOnTheDc, ListsUsersGroupsAndComputersThroughBothNamespaces) {
    addUser(QStringLiteral("lister1"), QStringLiteral("Lister-pass1"));
    useDomain(kNt);
    cUsers users(chosen);
    testsupport::ListBoxDouble nt, ad;
    // The two lists hold different things: bare account names through WinNT, full LDAP paths
    // through LDAP. GetSamAccountName leads from such a path back to the account name.
    users.EnumUsers(nt, kNt, QStringLiteral("DC1"), true);
    users.EnumUsers(ad, kAd, QStringLiteral("DC1"), true);
    EXPECT_TRUE(nt.items.contains(QStringLiteral("lister1")));
    EXPECT_TRUE(nt.items.contains(QStringLiteral("Administrator")));
    EXPECT_TRUE(ad.items.contains(QStringLiteral("LDAP://CN=lister1,") + kUsers));
    EXPECT_EQ(users.GetSamAccountName(QStringLiteral("LDAP://CN=lister1,") + kUsers),
              QStringLiteral("lister1"));
    // The same set as the server's own answer: every user, no computer.
    const int expected = ldapsearch(QStringLiteral("(&(objectCategory=person)(objectClass=user))"),
                                    QStringLiteral("dn"))
                             .count(QStringLiteral("dn: "));
    // The contains checks above cannot notice a surplus or repeated entry; the count does.
    EXPECT_EQ(nt.ListCount(), expected);
    EXPECT_EQ(ad.ListCount(), expected);

    directory::ObjectPtr domain = directory::ADsGetObject(kNt);
    // The filter belongs to the domain object and stays until replaced, so it is set anew before
    // each enumeration.
    domain->SetFilter({QStringLiteral("Computer")});
    QStringList computers;
    for (const directory::ObjectPtr& c : directory::children(domain)) computers << c->Name();
    // An exact match: the test domain must have no computer besides its controller.
    EXPECT_EQ(computers, QStringList{QStringLiteral("DC1")});
    domain->SetFilter({QStringLiteral("Group")});
    QStringList groups;
    for (const directory::ObjectPtr& g : directory::children(domain)) groups << g->Name();
    EXPECT_TRUE(groups.contains(QStringLiteral("Domain Admins")));
    // The controller as the domain names it.
    EXPECT_EQ(modMain::GetDCName(kNt), QStringLiteral("DC1"));
}

TEST_F(AccountsOnTheDc, UserInfoReadsTheAccount) {
    addUser(QStringLiteral("reader1"), QStringLiteral("Reader-pass1"));
    // Written straight into the controller's database, so the expiry that UserInfo reads does not
    // come from the code under test.
    shell(QStringLiteral("samba-tool user setexpiry reader1 --days=10 -H %1/private/sam.ldb")
              .arg(dcDir()));
    useDomain(kNt);
    cUsers users(chosen);
    // UserInfo answers through the fields of the cUsers object, which hold the account as it was
    // at this call.
    users.UserInfo(kNt, QStringLiteral("DC1"), QStringLiteral("reader1"), QString(), true);
    EXPECT_FALSE(users.IsAcctDisabled);
    EXPECT_FALSE(users.IsAcctLocked);
    // 513 is the relative identifier of Domain Users, the primary group a new user gets.
    EXPECT_EQ(users.PrimaryGroupID, 513);
    // Checked first, as the conversion below makes sense only for a date.
    ASSERT_EQ(users.AccountExpireDate.kind(), directory::Variant::Kind::Date);
    const QDate expiry = users.AccountExpireDate.toDateTime().date();
    // A day of slack on either side of the ten covers time zones and a run across midnight.
    EXPECT_GE(expiry, QDate::currentDate().addDays(9));
    EXPECT_LE(expiry, QDate::currentDate().addDays(11));
}

// Runs each operation on one account in turn and checks it outside cUsers wherever the server
// shows the result. Most switches are set and then taken back, so the later steps start from an
// ordinary account.
TEST_F(AccountsOnTheDc, EveryAccountOperationReachesTheServer) {
    addUser(QStringLiteral("ops1"), QStringLiteral("Ops-pass-1"));
    // A user may change a password the moment it was set.
    shell(QStringLiteral(
              "samba-tool domain passwordsettings set --min-pwd-age=0 -H %1/private/sam.ldb")
              .arg(dcDir()));
    // Operations in the LDAP namespace take this path as their last name argument, where the WinNT
    // ones repeat the account name.
    const QString adsi = QStringLiteral("LDAP://CN=ops1,") + kUsers;
    useDomain(kNt);
    cUsers users(chosen);
    const QString dc = QStringLiteral("DC1");
    const QString name = QStringLiteral("ops1");

    // The flag after the names is the wanted state: false disables the account, which sets bit
    // 0x2, and true enables it again.
    ASSERT_TRUE(users.SetAcctEnabled(kNt, dc, name, name, false, true));
    EXPECT_EQ(uacOf(name) & 0x2, 0x2);
    ASSERT_TRUE(users.SetAcctEnabled(kAd, dc, name, adsi, true, true));
    EXPECT_EQ(uacOf(name) & 0x2, 0);

    // Bit 0x10000 of userAccountControl marks a password that never expires.
    ASSERT_TRUE(users.PasswordNeverExpires(true, kNt, dc, name, name, true));
    EXPECT_EQ(uacOf(name) & 0x10000, 0x10000);
    ASSERT_TRUE(users.PasswordNeverExpires(false, kNt, dc, name, name, true));
    EXPECT_EQ(uacOf(name) & 0x10000, 0);

    // A pwdLastSet of 0 is how the directory records that the password must be changed at the next
    // sign-in.
    ASSERT_TRUE(users.MustChangePwd(kNt, dc, name, name, true, true));
    EXPECT_EQ(userShow(name, QStringLiteral("pwdLastSet")), QStringLiteral("0"));
    ASSERT_TRUE(users.MustChangePwd(kNt, dc, name, name, false, true));
    EXPECT_NE(userShow(name, QStringLiteral("pwdLastSet")), QStringLiteral("0"));

    ASSERT_TRUE(users.UserExpiresDate(kNt, dc, name, name, true, 30, true));
    const qlonglong expires = userShow(name, QStringLiteral("accountExpires")).toLongLong();
    // Both 0 and the largest 64-bit value mean that the account never expires, so a real date lies
    // strictly between them. After the expiry is taken back, either of the two is accepted.
    EXPECT_GT(expires, 0);
    EXPECT_LT(expires, 9223372036854775807LL);
    ASSERT_TRUE(users.UserExpiresDate(kNt, dc, name, name, false, 0, true));
    const QString never = userShow(name, QStringLiteral("accountExpires"));
    EXPECT_TRUE(never == QLatin1String("0") || never == QLatin1String("9223372036854775807"))
        << never.toStdString();

    ASSERT_TRUE(users.ChangeDesc(kNt, dc, name, name, QStringLiteral("Night shift"), true));
    EXPECT_EQ(userShow(name, QStringLiteral("description")), QStringLiteral("Night shift"));

    // The server keeps this one in the account's access list, not in its flags.
    ASSERT_TRUE(users.CantChangePwd(kNt, dc, name, name, true, true));
    // CannotChangePwd is a field filled by reading, so the account is read again after each
    // change.
    users.UserInfo(kNt, dc, name, QString(), true);
    EXPECT_TRUE(users.CannotChangePwd);
    // The entry denies (OD) everyone (WD) the control right (CR) with this identifier, which is
    // Change Password.
    EXPECT_TRUE(
        shell(QStringLiteral("samba-tool dsacl get --objectdn='CN=ops1,%1' -H %2/private/sam.ldb")
                  .arg(kUsers, dcDir()))
            .contains(QStringLiteral("(OD;;CR;ab721a53-1e2f-11d0-9819-00aa0040529b;;WD)")));
    // This has to come before ChangePassword below, which the deny entry would forbid.
    ASSERT_TRUE(users.CantChangePwd(kNt, dc, name, name, false, true));
    users.UserInfo(kNt, dc, name, QString(), true);
    EXPECT_FALSE(users.CannotChangePwd);

    ASSERT_TRUE(users.SetPassword(kNt, dc, name, name, QStringLiteral("Reset-pass-2"), true));
    EXPECT_TRUE(bindsAs(name, QStringLiteral("Reset-pass-2")));
    // Unlike SetPassword, this needs the current password, so it depends on the reset just before
    // it.
    ASSERT_TRUE(users.ChangePassword(kNt, dc, name, name, QStringLiteral("Reset-pass-2"),
                                     QStringLiteral("Changed-pass-3"), true));
    EXPECT_TRUE(bindsAs(name, QStringLiteral("Changed-pass-3")));
}

TEST_F(AccountsOnTheDc, UnlockClearsALockOutTheServerSet) {
    addUser(QStringLiteral("locked1"), QStringLiteral("Locked-pass-1"));
    // The first arg fills the threshold, the second the controller's directory, so one template
    // serves to switch the lock-out on and off.
    const QString policy = QStringLiteral(
        "samba-tool domain passwordsettings set "
        "--account-lockout-threshold=%1 -H %2/private/sam.ldb");
    shell(policy.arg(2).arg(dcDir()));
    // Three wrong sign-ins against a threshold of 2, one more than the lock-out needs.
    for (int i = 0; i < 3; ++i) bindsAs(QStringLiteral("locked1"), QStringLiteral("wrong"));
    // A threshold of 0 turns the lock-out off for the whole domain. It is done before the
    // assertion, so that a failure there does not leave the policy on for other tests.
    shell(policy.arg(0).arg(dcDir()));
    // Without a lock-out set by the server, the unlock below would prove nothing.
    ASSERT_NE(userShow(QStringLiteral("locked1"), QStringLiteral("lockoutTime")).toLongLong(), 0);
    useDomain(kNt);
    cUsers users(chosen);
    users.UserInfo(kNt, QStringLiteral("DC1"), QStringLiteral("locked1"), QString(), true);
    EXPECT_TRUE(users.IsAcctLocked);
    ASSERT_TRUE(users.UnlockAccount(kNt, QStringLiteral("DC1"), QStringLiteral("locked1"),
                                    QStringLiteral("locked1"), true));
    EXPECT_EQ(userShow(QStringLiteral("locked1"), QStringLiteral("lockoutTime")),
              QStringLiteral("0"));
    // The first password still works: unlocking lifts the lock and leaves the password as it was.
    EXPECT_TRUE(bindsAs(QStringLiteral("locked1"), QStringLiteral("Locked-pass-1")));
}

TEST_F(AccountsOnTheDc, CreateRenameAndDeleteThroughWinNt) {
    // Both names are cleared, since a run that stopped early may have left the account under
    // either one.
    removeAccount(QStringLiteral("made1"));
    removeAccount(QStringLiteral("made2"));
    useDomain(kNt);
    cUsers users(chosen);
    ASSERT_TRUE(users.CreateUser(kNt, QStringLiteral("DC1"), QStringLiteral("made1"), QString(),
                                 QStringLiteral("Made One"), QStringLiteral("Created"),
                                 QStringLiteral("Made-pass-1"), true));
    EXPECT_EQ(userShow(QStringLiteral("made1"), QStringLiteral("displayName")),
              QStringLiteral("Made One"));
    // An account made through WinNT is open and asks for its password.
    EXPECT_EQ(uacOf(QStringLiteral("made1")) & 0x22, 0);

    ASSERT_TRUE(users.RenameUser(kNt, QStringLiteral("DC1"), QString(), QStringLiteral("made1"),
                                 QStringLiteral("made2"), QStringLiteral("Created"),
                                 QStringLiteral("Made One"), true));
    // The search goes by the new name, so an answer at all shows that the logon name itself was
    // changed.
    EXPECT_EQ(userShow(QStringLiteral("made2"), QStringLiteral("sAMAccountName")),
              QStringLiteral("made2"));
    ASSERT_TRUE(
        users.DeleteUser(kNt, QStringLiteral("DC1"), QStringLiteral("made2"), QString(), true));
    // No entry found leaves only blank output, which trims to an empty text.
    EXPECT_EQ(ldapsearch(QStringLiteral("(sAMAccountName=made2)"), QStringLiteral("dn")).trimmed(),
              QString());
}

}  // namespace
}  // namespace realdomain

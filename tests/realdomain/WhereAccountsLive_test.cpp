// A WinNT name is the account's logon name, wherever the account sits in the tree and
// whatever its entry is called: accounts in an organizational unit of their own and accounts
// renamed (logon name no longer the entry's name) are reached by every operation that takes
// a user or group name, each step checked with the controller's own tools.
#include "groups/cGroups.h"
#include "realdomain/RealDomainFixture.h"
#include "support/ListBoxDouble.h"
#include "users/cUsers.h"

namespace realdomain {
namespace {

class AccountsAnywhere : public RealDomainTest {
  protected:
    void SetUp() override {
        RealDomainTest::SetUp();
        if (IsSkipped()) return;
        for (const char* name : {"far1", "renamed1", "was1", "farcrew1", "crew9"})
            removeAccount(QString::fromLatin1(name));
        shell(QStringLiteral("samba-tool ou create 'OU=Far,%1' -H %2/private/sam.ldb")
                  .arg(kBase, dcDir()));
        sambaTool(QStringLiteral("user create far1 'Far-pass-1' --userou=OU=Far"));
        // A renamed account keeps its entry's name: CN=was1, logon name renamed1.
        sambaTool(QStringLiteral("user create was1 'Was-pass-1'"));
        sambaTool(QStringLiteral("user rename was1 --samaccountname=renamed1"));
        sambaTool(QStringLiteral("group add farcrew1 --groupou=OU=Far"));
        sambaTool(QStringLiteral("group add crew9"));
        useDomain(kNt);
    }
    static QString sambaTool(const QString& command) {
        return shell(QStringLiteral("samba-tool %1 -H %2/private/sam.ldb").arg(command, dcDir()));
    }
    static QString membersOf(const QString& group) {
        return sambaTool(QStringLiteral("group listmembers ") + group);
    }
};

TEST_F(AccountsAnywhere, EveryOperationOnANameReachesTheAccount) {
    for (const QString& user : {QStringLiteral("far1"), QStringLiteral("renamed1")}) {
        SCOPED_TRACE(user.toStdString());
        cUsers users(chosen);
        users.UserInfo(kNt, QStringLiteral("DC1"), user, user, true);
        EXPECT_EQ(users.ADsPath, kNt + u'/' + user);
        ASSERT_TRUE(users.ChangeDesc(kNt, QStringLiteral("DC1"), user, user,
                                     QStringLiteral("Far away"), true));
        EXPECT_EQ(userShow(user, QStringLiteral("description")), QStringLiteral("Far away"));
        ASSERT_TRUE(users.SetAcctEnabled(kNt, QStringLiteral("DC1"), user, user, false, true));
        EXPECT_TRUE(sambaTool(QStringLiteral("user show ") + user)
                        .contains(QStringLiteral("userAccountControl: 514")));

        cGroups groups(chosen);
        for (const QString& group : {QStringLiteral("crew9"), QStringLiteral("farcrew1")}) {
            ASSERT_TRUE(
                groups.AddUserToGroup(group, group, user, kNt, QStringLiteral("DC1"), true));
            EXPECT_TRUE(membersOf(group).contains(user)) << group.toStdString();
        }
        testsupport::ListBoxDouble all, belongs;
        groups.EnumAllGroups(all, kNt, QStringLiteral("DC1"), true);
        groups.EnumBelongGroups(all, belongs, kNt, QStringLiteral("DC1"), user, user, true);
        EXPECT_TRUE(belongs.items.join(u' ').contains(QStringLiteral("farcrew1")))
            << belongs.items.join(u',').toStdString();
    }
    cGroups groups(chosen);
    testsupport::ListBoxDouble members;
    groups.GroupInfo(kNt, QStringLiteral("DC1"), QStringLiteral("farcrew1"),
                     QStringLiteral("farcrew1"), true, members);
    EXPECT_EQ(members.ListCount(), 2) << members.items.join(u',').toStdString();
    ASSERT_TRUE(groups.DelGroup(QStringLiteral("farcrew1"), QStringLiteral("farcrew1"), kNt,
                                QStringLiteral("DC1"), true));
    EXPECT_FALSE(sambaTool(QStringLiteral("group list")).contains(QStringLiteral("farcrew1")));

    cUsers users(chosen);
    ASSERT_TRUE(
        users.DeleteUser(kNt, QStringLiteral("DC1"), QStringLiteral("far1"), QString(), true));
    EXPECT_EQ(ldapsearch(QStringLiteral("(sAMAccountName=far1)"), QStringLiteral("dn")).trimmed(),
              QString());
}

}  // namespace
}  // namespace realdomain

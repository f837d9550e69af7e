// Groups of a real domain through the WinNT namespace: made, filled, emptied and removed,
// each step checked with samba-tool.
#include <QTemporaryFile>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/TypedViews.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

using GroupsOnTheDc = RealDomainTest;

QString membersOf(const QString& group) {
    return RealDomainTest::shell(
        QStringLiteral("samba-tool group listmembers '%1' -H %2/private/sam.ldb")
            .arg(group, RealDomainTest::dcDir()));
}

TEST_F(GroupsOnTheDc, CreateFillEmptyAndDelete) {
    removeAccount(QStringLiteral("crew1"));
    addUser(QStringLiteral("sailor1"), QStringLiteral("Sailor-pass1"));
    directory::IADsContainer domain(directory::ADsGetObject(kNt));
    directory::ObjectPtr made = domain.Create(QStringLiteral("group"), QStringLiteral("crew1"));
    made->SetInfo();
    EXPECT_TRUE(
        shell(QStringLiteral("samba-tool group show crew1 -H %1/private/sam.ldb").arg(dcDir()))
            .contains(QStringLiteral("sAMAccountName: crew1")));

    directory::ObjectPtr group = directory::ADsGetObject(kNt + QStringLiteral("/crew1,group"));
    group->Invoke(QStringLiteral("Add"), {directory::Variant(kNt + QStringLiteral("/sailor1"))});
    EXPECT_TRUE(membersOf(QStringLiteral("crew1")).contains(QStringLiteral("sailor1")));
    EXPECT_TRUE(group
                    ->Invoke(QStringLiteral("IsMember"),
                             {directory::Variant(kNt + QStringLiteral("/sailor1"))})
                    .toBool());
    QStringList listed;
    for (const directory::ObjectPtr& m :
         directory::children(group->GetProperty(QStringLiteral("Members")).toObject()))
        listed << m->Name();
    EXPECT_EQ(listed, QStringList{QStringLiteral("sailor1")});
    // A member of another domain is refused, not looked for elsewhere.
    EXPECT_THROW(group->Invoke(QStringLiteral("Add"),
                               {directory::Variant(QStringLiteral("WinNT://SALES/alice"))}),
                 directory::DirError);

    group->Invoke(QStringLiteral("Remove"), {directory::Variant(kNt + QStringLiteral("/sailor1"))});
    EXPECT_FALSE(membersOf(QStringLiteral("crew1")).contains(QStringLiteral("sailor1")));
    domain.Delete(QStringLiteral("group"), QStringLiteral("crew1"));
    EXPECT_FALSE(shell(QStringLiteral("samba-tool group list -H %1/private/sam.ldb").arg(dcDir()))
                     .contains(QStringLiteral("crew1")));
}

}  // namespace
}  // namespace realdomain

namespace realdomain {
namespace {

// A group of more members than the server hands out in one answer (its MaxValRange, 1,500):
// its members are read in ranges until the last one, so that none is missed.
TEST_F(GroupsOnTheDc, AGroupOfMoreMembersThanOneAnswerHoldsIsReadWhole) {
    constexpr int kMembers = 1600;
    const QString ou = QStringLiteral("OU=Crowd,") + kBase;
    const QString group = QStringLiteral("CN=crowd,") + ou;
    QString ldif = QStringLiteral("dn: %1\nobjectClass: organizationalUnit\n\n").arg(ou);
    QString members;
    for (int i = 0; i < kMembers; ++i) {
        const QString dn = QStringLiteral("CN=face%1,%2").arg(i, 4, 10, QChar(u'0')).arg(ou);
        ldif += QStringLiteral("dn: %1\nobjectClass: contact\n\n").arg(dn);
        members += QStringLiteral("member: %1\n").arg(dn);
    }
    ldif += QStringLiteral("dn: %1\nobjectClass: group\nsAMAccountName: crowd\n%2\n")
                .arg(group, members);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(ldif.toUtf8());
    file.flush();
    const QString bind =
        QStringLiteral("-x -H ldaps://127.0.0.1 -D Administrator@samba.example -y %1")
            .arg(quoted(dcDir() + QStringLiteral("/admin.pw")));
    shell(QStringLiteral("ldapdelete -r %1 %2").arg(bind, quoted(ou)));
    const QString added = shell(
        QStringLiteral("ldapadd %1 -f %2 >/dev/null && echo added").arg(bind, file.fileName()));
    ASSERT_TRUE(added.contains(QStringLiteral("added"))) << added.toStdString();

    // The server hands the members out in ranges as they are asked for: 1,500 (its
    // MaxValRange), then the rest. (Samba sends them all to a plain request, which Active
    // Directory does not; asked for the first 1,500, both send no more.)
    const QString first = ldapsearch(QStringLiteral("(objectClass=group)"),
                                     QStringLiteral("'member;range=0-1499'"), group);
    EXPECT_EQ(first.count(QStringLiteral("member;range=0-1499: ")), 1500)
        << first.left(300).toStdString();
    const QString rest = ldapsearch(QStringLiteral("(objectClass=group)"),
                                    QStringLiteral("'member;range=1500-*'"), group);
    EXPECT_EQ(rest.count(QStringLiteral("member;range=1500-*: ")), kMembers - 1500);
    const QString last = QRegularExpression(QStringLiteral("member;range=1500-\\*: (.*)$"),
                                            QRegularExpression::MultilineOption)
                             .match(rest)
                             .captured(1);
    ASSERT_FALSE(last.isEmpty());

    directory::ObjectPtr crowd = directory::ADsGetObject(QStringLiteral("LDAP://") + group);
    EXPECT_EQ(crowd->Get(QStringLiteral("member")).toList().size(), kMembers);
    // A member that only the second range names.
    EXPECT_TRUE(crowd
                    ->Invoke(QStringLiteral("IsMember"),
                             {directory::Variant(QStringLiteral("LDAP://") + last)})
                    .toBool());
    int listed = 0;
    for (const directory::ObjectPtr& m :
         directory::children(crowd->GetProperty(QStringLiteral("Members")).toObject())) {
        (void)m;
        ++listed;
    }
    EXPECT_EQ(listed, kMembers);
    shell(QStringLiteral("ldapdelete -r %1 %2").arg(bind, quoted(ou)));
}

}  // namespace
}  // namespace realdomain

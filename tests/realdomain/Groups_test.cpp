// Groups of a real domain through the WinNT namespace: made, filled, emptied and removed,
// each step checked with samba-tool.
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

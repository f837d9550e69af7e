// Creating, renaming, moving and deleting objects through both namespaces.
#include <gtest/gtest.h>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "support/ErrorNumber.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

// Lets a test state in one line which error a missing object gives. The number depends on the
// path: a ",user" or ",group" suffix yields an error specific to that class.
int32_t bindFailure(const QString& path) {
    return testsupport::errorNumber([&] { ADsGetObject(path); });
}

class Changes : public ::testing::Test {
  protected:
    // Each test gets its own copy of the network, so renames and deletions here do not affect the
    // other tests.
    testsupport::TestNetwork net{adsitest::smallNetwork()};
};

}  // namespace

TEST_F(Changes, ACreatedUserExistsOnlyAfterSetInfo) {
    ObjectPtr domain = ADsGetObject("WinNT://CORP");
    ObjectPtr user = IADsContainer(domain).Create("user", "erin");
    IADsUser(user).setFullName("Erin Hale");
    // Until SetInfo the new user lives only in the object returned by Create, so a bind by path
    // must fail.
    EXPECT_EQ(bindFailure("WinNT://CORP/erin,user"), err::E_NERR_USER_NOT_FOUND);
    user->SetInfo();

    ObjectPtr bound = ADsGetObject("WinNT://CORP/erin,user");
    EXPECT_EQ(IADsUser(bound).FullName().toText(), "Erin Hale");
    // 0x200 is 512, the value a new account gets when the caller sets no flags.
    EXPECT_EQ(bound->Get("UserFlags").toInt32(), 0x200);
    // An AD domain files it in CN=Users, where LDAP sees the same account.
    ObjectPtr ldap = ADsGetObject("LDAP://CN=erin,CN=Users,DC=corp,DC=example");
    // Equal GUIDs prove that both paths lead to one object and not to two with similar values.
    EXPECT_EQ(ldap->GUID(), bound->GUID());
    EXPECT_EQ(ldap->Get("sAMAccountName").toText(), "erin");
    EXPECT_EQ(ldap->Get("objectCategory").toText(),
              "CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example");
}

TEST_F(Changes, LdapCreateAndLocalCreate) {
    ObjectPtr staff = ADsGetObject("LDAP://OU=Staff,DC=corp,DC=example");
    ObjectPtr group = staff->Create("group", "CN=Night Shift");
    // As an unsigned number this is 0x80000008; the top bit makes it negative in 32 bits, and it
    // must come back through WinNT with the same sign.
    group->Put("groupType", int32_t(-2147483640));
    group->SetInfo();
    ObjectPtr nt = ADsGetObject("WinNT://CORP/Night Shift,group");
    EXPECT_EQ(nt->Get("groupType").toInt32(), -2147483640);

    ObjectPtr ws = ADsGetObject("WinNT://CORP/WS01,computer");
    ObjectPtr local = ws->Create("group", "Helpdesk");
    local->SetInfo();
    // A group created on a computer gets type 4 without being told, and the next line shows that
    // it does not appear among the domain's groups.
    EXPECT_EQ(ADsGetObject("WinNT://CORP/WS01/Helpdesk,group")->Get("groupType").toInt32(), 4);
    EXPECT_EQ(bindFailure("WinNT://CORP/Helpdesk,group"), err::E_NERR_GROUP_NOT_FOUND);

    ObjectPtr files = ADsGetObject("WinNT://CORP/WS01/LanmanServer");
    ObjectPtr share = files->Create("fileshare", "Drop");
    IADsFileShare(share).setPath("D:\\Drop");
    share->SetInfo();
    // The service name is given in lower case here, so path lookup has to ignore case.
    ObjectPtr bound = ADsGetObject("WinNT://CORP/WS01/lanmanserver/Drop");
    // Neither value was set by the test: -1 is the default user limit, and the host comes from the
    // computer the share was created under.
    EXPECT_EQ(IADsFileShare(bound).MaxUserCount().toInt32(), -1);
    EXPECT_EQ(IADsFileShare(bound).HostComputer().toText(), "WinNT://CORP/WS01");
}

TEST_F(Changes, WinNtMoveHereRenamesAnAccount) {
    ObjectPtr domain = ADsGetObject("WinNT://CORP");
    // The class suffix belongs to the source path only; the returned object's path has the new
    // name without it.
    ObjectPtr renamed = domain->MoveHere("WinNT://CORP/bob,user", "robert");
    EXPECT_EQ(renamed->ADsPath(), "WinNT://CORP/robert");
    EXPECT_EQ(bindFailure("WinNT://CORP/bob,user"), err::E_NERR_USER_NOT_FOUND);
    // The directory keeps the common name and changes the account name.
    ObjectPtr ldap = ADsGetObject("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example");
    EXPECT_EQ(ldap->Get("sAMAccountName").toText(), "robert");

    ObjectPtr ws = ADsGetObject("WinNT://CORP/WS01");
    // The same call on a computer renames one of its local accounts.
    ws->MoveHere("WinNT://CORP/WS01/Administrator,user", "Admin2");
    EXPECT_EQ(ADsGetObject("WinNT://CORP/WS01/Admin2,user")->Name(), "Admin2");
    // A new account name given through LDAP is the WinNT name from then on.
    ldap->Put("sAMAccountName", "bobby");
    ldap->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://CORP/bobby,user")->GUID(), ldap->GUID());
    // The name is already taken by alice. Put accepts it and the conflict surfaces at SetInfo,
    // which is why only SetInfo is inside the expectation.
    ldap->Put("sAMAccountName", "alice");
    EXPECT_THROW(ldap->SetInfo(), DirError);

    // Only renames within the container itself.
    try {
        // The source is an account of WS01 and the target is the domain, so this would be a move
        // between containers. FAIL makes the test fail if the call returns instead of throwing.
        domain->MoveHere("WinNT://CORP/WS01/Admin2,user", "x");
        FAIL();
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::E_ADS_BAD_PARAMETER);
    }
}

TEST_F(Changes, LdapMoveHereRenamesAndMovesWithTheSubtree) {
    ObjectPtr users = ADsGetObject("LDAP://CN=Users,DC=corp,DC=example");
    ObjectPtr renamed =
        users->MoveHere("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example", "CN=Robert Jones");
    EXPECT_EQ(renamed->ADsPath(), "LDAP://CN=Robert Jones,CN=Users,DC=corp,DC=example");
    // Renaming through LDAP changes the cn attribute together with the path.
    EXPECT_EQ(renamed->Get("cn").toText(), "Robert Jones");
    EXPECT_EQ(bindFailure("LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example"),
              err::E_DS_NO_SUCH_OBJECT);

    // A relative name with two parts, given to the domain, lands in CN=Users.
    ObjectPtr domain = ADsGetObject("LDAP://DC=corp,DC=example");
    // Asks the account for its own distinguished name, so the test does not depend on which
    // container carol starts in.
    QString carol = ADsGetObject("WinNT://CORP/carol")->Get("distinguishedName").toText();
    ObjectPtr moved = domain->MoveHere("LDAP://" + carol, "CN=Carol Diaz,CN=Users");
    EXPECT_EQ(moved->Parent(), "LDAP://CN=Users,DC=corp,DC=example");
    // The account is still found under its WinNT name after the move and keeps its GUID.
    EXPECT_EQ(ADsGetObject("WinNT://CORP/carol")->GUID(), moved->GUID());

    // Moving a container carries everything below it.
    ObjectPtr staff = ADsGetObject("LDAP://OU=Staff,DC=corp,DC=example");
    // Frank is given no account name, yet WinNT finds him as "Frank" below, so the name is taken
    // from the CN.
    staff->Create("user", "CN=Frank")->SetInfo();
    ObjectPtr computers = ADsGetObject("LDAP://CN=Computers,DC=corp,DC=example");
    // Moves and renames in one step: OU=Staff under the domain becomes OU=Former Staff under
    // CN=Computers. Frank's distinguished name must follow, and his old path must stop working.
    computers->MoveHere(staff->ADsPath(), "OU=Former Staff");
    EXPECT_EQ(ADsGetObject("WinNT://CORP/Frank")->Get("distinguishedName").toText(),
              "CN=Frank,OU=Former Staff,CN=Computers,DC=corp,DC=example");
    EXPECT_EQ(bindFailure("LDAP://CN=Frank,OU=Staff,DC=corp,DC=example"), err::E_DS_NO_SUCH_OBJECT);
}

TEST_F(Changes, DeleteRemovesTheObjectAndItsMemberships) {
    ObjectPtr domain = ADsGetObject("WinNT://CORP");
    ObjectPtr printing = ADsGetObject("WinNT://CORP/Printing,group");
    // Makes sure the group really is nested in Printing beforehand; otherwise its absence after
    // the deletion would prove nothing.
    EXPECT_TRUE(IADsGroup(printing).IsMember("WinNT://CORP/Accountants"));
    domain->Delete("group", "Accountants");
    EXPECT_EQ(bindFailure("LDAP://CN=Accountants,CN=Users,DC=corp,DC=example"),
              err::E_DS_NO_SUCH_OBJECT);
    QStringList members;
    for (const ObjectPtr& m : children(IADsGroup(printing).Members().toObject()))
        members.append(m->Name());
    EXPECT_EQ(members, QStringList{"alice"});
    // Alice belonged to both groups, and only Printing is left. Her membership in the local
    // Administrators group on WS01 is not listed in memberOf.
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("memberOf").toText(),
              "CN=Printing,CN=Users,DC=corp,DC=example");

    ObjectPtr users = ADsGetObject("LDAP://CN=Users,DC=corp,DC=example");
    // The LDAP container expects the relative name "CN=Alice Smith", where the WinNT domain above
    // took the plain account name.
    users->Delete("user", "CN=Alice Smith");
    // This path names no class, so the failure is the general "unknown object" and not "user not
    // found".
    EXPECT_EQ(bindFailure("WinNT://CORP/alice"), err::E_ADS_UNKNOWN_OBJECT);
    // A domain member of a local group leaves it with the account.
    ObjectPtr admins = ADsGetObject("WinNT://CORP/WS01/Administrators,group");
    QStringList left;
    for (const ObjectPtr& m : children(IADsGroup(admins).Members().toObject()))
        left.append(m->Name());
    EXPECT_EQ(left, QStringList{"Administrator"});
}

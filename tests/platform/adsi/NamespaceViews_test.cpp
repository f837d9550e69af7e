// One store seen through both namespaces: the same account under its WinNT and LDAP names,
// the provider objects, enumeration with filters, and the property cache.
#include <gtest/gtest.h>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

// Reads the names in the order the enumeration gives them, unsorted, so a test comparing against a
// list also checks that order. A filter set earlier on the same object applies here.
QStringList names(const ObjectPtr& container) {
    QStringList out;
    for (const ObjectPtr& child : children(container)) out.append(child->Name());
    return out;
}

QStringList paths(const ObjectPtr& container) {
    QStringList out;
    for (const ObjectPtr& child : children(container)) out.append(child->ADsPath());
    return out;
}

// Googletest makes a new fixture for each TEST_F, so every test starts from a newly built small
// network and what one saves, such as a new description, never reaches the next.
class NamespaceViews : public ::testing::Test {
  protected:
    testsupport::TestNetwork net{adsitest::smallNetwork()};
};

}  // namespace

TEST_F(NamespaceViews, OneAccountUnderBothNamesAndChangesCrossOver) {
    // The class after the comma only narrows the binding: ADsPath below gives the path back
    // without it.
    ObjectPtr nt = ADsGetObject("WinNT://CORP/alice,user");
    ObjectPtr ldap = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    EXPECT_EQ(nt->GUID(), ldap->GUID());
    EXPECT_EQ(nt->Name(), "alice");
    EXPECT_EQ(ldap->Name(), "CN=Alice Smith");
    EXPECT_EQ(nt->Class(), "User");
    EXPECT_EQ(ldap->Class(), "user");
    EXPECT_EQ(nt->ADsPath(), "WinNT://CORP/alice");
    EXPECT_EQ(nt->Parent(), "WinNT://CORP");
    EXPECT_EQ(ldap->Parent(), "LDAP://CN=Users,DC=corp,DC=example");

    IADsUser(nt).setFullName("Alice B. Smith");
    nt->SetInfo();
    // Bound again rather than read from ldap, so the answer comes from the store and not from a
    // property cache filled earlier. FullName on the WinNT side and displayName on the LDAP side
    // are one stored value.
    EXPECT_EQ(ADsGetObject(ldap->ADsPath())->Get("displayName").toText(), "Alice B. Smith");

    ldap->Put("description", "Payroll");
    ldap->SetInfo();
    EXPECT_EQ(IADsUser(ADsGetObject("WinNT://corp/ALICE")).Description().toText(), "Payroll");
}

TEST_F(NamespaceViews, PathsAndNamesIgnoreLetterCase) {
    // Case is varied in the provider, the domain, the account and the class. The last path also
    // names a server before the distinguished name, which must lead to the same account.
    for (const char* path : {"winnt://corp/ALICE,USER", "WINNT://Corp/Alice",
                             "ldap://cn=alice smith,cn=users,dc=CORP,dc=example",
                             "LDAP://corp.example/CN=Alice Smith,CN=Users,DC=corp,DC=example"})
        EXPECT_EQ(ADsGetObject(path)->GUID(), ADsGetObject("WinNT://CORP/alice")->GUID()) << path;
}

TEST_F(NamespaceViews, ProvidersListTheirDomains) {
    ObjectPtr ads = ADsGetObject("ADS:");
    QStringList providers = paths(ads);
    // Only these two are asked for, so a further provider would not fail the test. The domain
    // lists below are compared whole, and SALES may appear under WinNT: alone.
    EXPECT_TRUE(providers.contains("WinNT:"));
    EXPECT_TRUE(providers.contains("LDAP:"));
    EXPECT_EQ(paths(ADsGetObject("WinNT:")), (QStringList{"WinNT://CORP", "WinNT://SALES"}));
    EXPECT_EQ(paths(ADsGetObject("LDAP:")), (QStringList{"LDAP://DC=corp,DC=example"}));
    EXPECT_EQ(ADsGetObject("LDAP://DC=corp,DC=example")->Name(), "DC=corp");
}

TEST_F(NamespaceViews, WinNtDomainListsAccountsAndTheFilterStaysSet) {
    ObjectPtr domain = ADsGetObject("WinNT://CORP");
    EXPECT_EQ(domain->Class(), "Domain");
    // The filter is set through the typed view but belongs to the object underneath, so domain
    // itself lists by it. Listing twice shows that an enumeration neither uses up nor resets it.
    IADsContainer(domain).setFilter({"Computer"});
    EXPECT_EQ(names(domain), (QStringList{"DC1", "WS01"}));
    EXPECT_EQ(domain->Filter(), QStringList{"Computer"});
    EXPECT_EQ(names(domain), (QStringList{"DC1", "WS01"}));

    // Lower case on purpose: the class reads "User" through WinNT, and the filter must match it
    // all the same.
    domain->SetFilter({"user"});
    EXPECT_EQ(names(domain), (QStringList{"alice", "bob", "carol"}));
    domain->SetFilter({});
    // An empty filter lets everything through: three users, two computers and the two accounts
    // that are neither, 7 in all.
    EXPECT_EQ(names(domain).size(), 3 + 2 + 2);
}

TEST_F(NamespaceViews, ComputerListsItsLocalObjects) {
    ObjectPtr computer = ADsGetObject("WinNT://CORP/WS01,computer");
    // A computer is found without its domain too, and its path still comes back in the one full
    // form.
    for (const char* other : {"WinNT://WS01", "WinNT://corp/ws01"})
        EXPECT_EQ(ADsGetObject(other)->ADsPath(), computer->ADsPath());
    computer->SetFilter({"Service"});
    EXPECT_EQ(names(computer), (QStringList{"LanmanServer", "Alerter", "Fax", "Spooler"}));
    computer->SetFilter({"User", "Group"});
    // The group comes before the user although the filter names User first and a plain sort would
    // put "Administrator" ahead. The order of the filter's entries does not set the order of the
    // listing.
    EXPECT_EQ(names(computer), (QStringList{"Administrators", "Administrator"}));
    computer->SetFilter({"PrintQueue"});
    EXPECT_EQ(paths(computer), QStringList{"WinNT://CORP/WS01/Laser"});
}

TEST_F(NamespaceViews, LdapContainersListTheirChildrenOnly) {
    ObjectPtr users = ADsGetObject("LDAP://CN=Users,DC=corp,DC=example");
    // Users and groups are mixed in one order by name. The WinNT listing of CORP is flat and shows
    // carol as well; here she is missing, as she is no direct child of this container.
    EXPECT_EQ(names(users),
              (QStringList{"CN=Accountants", "CN=Alice Smith", "CN=Bob Jones", "CN=Printing"}));
    users->SetFilter({"group"});
    EXPECT_EQ(names(users), (QStringList{"CN=Accountants", "CN=Printing"}));
    EXPECT_EQ(names(ADsGetObject("LDAP://DC=corp,DC=example")),
              (QStringList{"CN=Computers", "CN=Users", "OU=Domain Controllers", "OU=Staff"}));
    // Machine-local objects never show through LDAP.
    EXPECT_TRUE(names(ADsGetObject("LDAP://CN=WS01,CN=Computers,DC=corp,DC=example")).isEmpty());
}

// What a listing hands out answers as the object bound by its path does, whichever of its
// texts it was asked for first, and a change made through it is kept.
TEST_F(NamespaceViews, ListedObjectsAnswerAsTheBoundOnes) {
    ObjectPtr created = ADsGetObject("LDAP://CN=Users,DC=corp,DC=example")
                            ->Create("user", QString::fromUtf8("CN=J\u00f6rg \u00c5berg"));
    created->Put("sAMAccountName", "joerg");
    created->SetInfo();
    const auto core = [](const ObjectPtr& o) {
        return QStringList{o->Name(), o->Class(), o->ADsPath(), o->GUID(), o->Parent()};
    };
    for (const char* container :
         {"LDAP://CN=Users,DC=corp,DC=example", "LDAP://OU=Staff,DC=corp,DC=example",
          "LDAP://DC=corp,DC=example", "WinNT://CORP", "WinNT://CORP/WS01"}) {
        // Counts the children compared, since a container that listed nothing would otherwise pass
        // without a single check.
        int listed = 0;
        for (const ObjectPtr& child : children(ADsGetObject(container))) {
            const QStringList bound = core(ADsGetObject(child->ADsPath()));
            // The path first (as the Users window asks), then the rest.
            const QString path = child->ADsPath();
            // Index 2 is ADsPath, the third text core collects.
            EXPECT_EQ(path, bound[2]);
            EXPECT_EQ(core(child), bound) << container;
            ++listed;
        }
        EXPECT_GT(listed, 0) << container;
    }
    for (const ObjectPtr& child : children(ADsGetObject("LDAP://CN=Users,DC=corp,DC=example"))) {
        // Nothing in this loop fails if the new user is not listed. The binding to joerg2 after it
        // does, because that account name exists only once the save here went through.
        if (child->Name() != QString::fromUtf8("CN=J\u00f6rg \u00c5berg")) continue;
        EXPECT_EQ(child->Get("distinguishedName").toText(),
                  QString::fromUtf8("CN=J\u00f6rg \u00c5berg,CN=Users,DC=corp,DC=example"));
        child->Put("description", "Listed");
        child->Put("sAMAccountName", "joerg2");
        child->SetInfo();
        // A new sAMAccountName changes the WinNT name only; the LDAP path is built from the CN and
        // stays.
        EXPECT_EQ(child->ADsPath(),
                  QString::fromUtf8("LDAP://CN=J\u00f6rg \u00c5berg,CN=Users,DC=corp,DC=example"));
    }
    EXPECT_EQ(ADsGetObject("WinNT://CORP/joerg2")->Get("Description").toText(), "Listed");
}

// A container of thousands of users and a few groups: a listing of either class gives its
// entries alone, by name, whether the store picks them out by class or passes over all.
TEST(NamespaceViewsLarge, ClassFilteredListingsOfALargeContainerStayInNameOrder) {
    QStringList objects;
    constexpr int kUsers = 5000;
    // Stored from the highest number down, so the order of storing cannot pass for name order.
    // Five digits with leading zeros make text order equal number order: 2500 becomes CN=U02500.
    for (int i = kUsers - 1; i >= 0; --i)
        objects.append(
            QStringLiteral(R"({"class":"user","rdn":"CN=U%1"})").arg(i, 5, 10, QLatin1Char('0')));
    // By name these fall before, among and after the users, so a group let into the user listing
    // would shift it.
    for (const char* group : {"CN=U02500 Group", "CN=A Group", "CN=Z Group"})
        objects.append(QStringLiteral(R"({"class":"group","rdn":"%1"})").arg(group));
    testsupport::TestNetwork net(
        QStringLiteral(
            R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","name":"BIG","objects":[)"
            R"({"class":"container","rdn":"CN=Users","children":[%1]}]}]})")
            .arg(objects.join(u',')));
    ObjectPtr users = ADsGetObject("LDAP://CN=Users,DC=big,DC=example");
    users->SetFilter({"group"});
    EXPECT_EQ(names(users), (QStringList{"CN=A Group", "CN=U02500 Group", "CN=Z Group"}));
    users->SetFilter({"user"});
    const QStringList listed = names(users);
    // Stops the test on a wrong count, before front() and the index 2500 are used on a list that
    // may be too short.
    ASSERT_EQ(listed.size(), kUsers);
    EXPECT_EQ(listed.front(), "CN=U00000");
    EXPECT_EQ(listed[2500], "CN=U02500");
    EXPECT_EQ(listed.back(), "CN=U04999");
}

TEST_F(NamespaceViews, PutStaysInTheCacheUntilSetInfoAndGetInfoDropsIt) {
    ObjectPtr user = ADsGetObject("WinNT://CORP/alice");
    user->Put("Description", "Changed");
    EXPECT_EQ(user->Get("Description").toText(), "Changed");
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("Description").toText(), "Accounts");
    // Drops the unsaved Put and reads the stored value again.
    user->GetInfo();
    EXPECT_EQ(user->Get("Description").toText(), "Accounts");

    user->Put("Description", "Saved");
    user->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("Description").toText(), "Saved");
}

TEST_F(NamespaceViews, SavingOnlyWritesWhatChanged) {
    ObjectPtr first = ADsGetObject("WinNT://CORP/alice");
    ObjectPtr second = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    // Fills the cache of first before second saves a title. If SetInfo wrote back everything
    // cached instead of the changed description alone, it could undo that title.
    first->Get("FullName");
    second->Put("title", "Clerk");
    second->SetInfo();
    first->Put("Description", "From the first");
    first->SetInfo();
    ObjectPtr fresh = ADsGetObject(second->ADsPath());
    EXPECT_EQ(fresh->Get("title").toText(), "Clerk");
    EXPECT_EQ(fresh->Get("description").toText(), "From the first");
}

TEST_F(NamespaceViews, MembersCalledByNameBehaveAsTheTypedOnes) {
    ObjectPtr user = ADsGetObject("WinNT://CORP/alice");
    EXPECT_EQ(user->GetProperty("Name").toText(), "alice");
    EXPECT_EQ(user->GetProperty("class").toText(), "User");
    EXPECT_EQ(user->GetProperty("FullName").toText(), "Alice Smith");
    EXPECT_EQ(user->GetProperty("EmailAddress").toText(), "alice@corp.example");
    ObjectPtr ldap = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    // FullName is answered on an LDAP object too, though the attribute there is displayName.
    EXPECT_EQ(ldap->GetProperty("FullName").toText(), "Alice Smith");
    EXPECT_EQ(ldap->Get("sAMAccountName").toText(), "alice");
    EXPECT_EQ(ldap->Get("distinguishedName").toText(),
              "CN=Alice Smith,CN=Users,DC=corp,DC=example");
    try {
        user->Invoke("Frobnicate", {});
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL();
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::DISP_E_UNKNOWNNAME);
    }
}

// The program's three command texts through the query interface on an embedded network.
#include <gtest/gtest.h>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/IADs.h"
#include "directory/Query.h"
#include "support/TestNetwork.h"

namespace {

// Builds a directory from JSON text, sends it command texts in the SQL and the LDAP form, and
// compares the rows, mostly flattened to text, with literals. execute opens a connection for each
// command; rowsOf drains the recordset and sorts, so those expectations do not depend on the order
// the store answers in. No call is handed the network: queries and ADsGetObject find it through
// shared state, so a TestNetwork must exist before either is used. The fixture builds one from
// kNetwork for each test, while the last two tests bring their own.
const char* kNetwork = R"({
  "domains": [ {
    "type": "ad", "dn": "DC=corp,DC=example", "name": "CORP",
    "objects": [
      { "class": "container", "rdn": "CN=Users", "children": [
        { "class": "user", "rdn": "CN=Alice Smith", "name": "alice",
          "attributes": { "description": "Sales lead" } },
        { "class": "user", "rdn": "CN=Bob Jones", "name": "bob",
          "attributes": { "description": ["Night shift", "Help desk"] } },
        { "class": "group", "rdn": "CN=Sales", "name": "Sales", "members": ["alice"] } ] },
      { "class": "organizationalUnit", "rdn": "OU=Staff", "children": [
        { "class": "user", "rdn": "CN=Carol Jones", "name": "carol" } ] },
      { "class": "container", "rdn": "CN=Computers", "children": [
        { "class": "computer", "rdn": "CN=WS01", "name": "WS01" } ] },
      { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
        { "class": "computer", "rdn": "CN=DC01", "name": "DC01",
          "attributes": { "description": "First controller" } } ] } ] } ]
})";

// The SQL form puts this base in single quotes after FROM; the LDAP form puts it in angle brackets
// as the first of four parts split by semicolons: base, filter, attributes, scope.
const QString kCorp = "LDAP://DC=corp,DC=example";

// The connection is a local and is gone when the caller reads the first row, so the Recordset has
// to hold what it needs by itself.
directory::Recordset execute(const QString& provider, const QString& connectionText,
                             const QString& command) {
    directory::Connection connection;
    // Set before Open, because the connection text does not name the provider.
    connection.Provider = provider;
    connection.Open(connectionText, "", "", -1);
    return connection.Execute(command, -1);
}

// Each row as "column|column|..." with "<null>" and "<list>" for values that are not text.
QStringList rowsOf(directory::Recordset rows) {
    QStringList result;
    for (; !rows.isEOF(); rows.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rows.FieldCount(); ++i) {
            const directory::Variant v = rows.Fields(i).Value();
            // The markers keep a missing value apart from an empty text: Carol, who has no
            // description, gives "<null>", and Bob, who has two, gives "<list>".
            cells.append(v.isNull()                                   ? QString("<null>")
                         : v.kind() == directory::Variant::Kind::List ? QString("<list>")
                                                                      : v.toText());
        }
        result.append(cells.join('|'));
    }
    // Expected lists must be written in this order. Case is ignored, so "dave" comes before
    // "Sales"; a plain sort would put the capital S first.
    result.sort(Qt::CaseInsensitive);
    return result;
}

class EmbeddedQuery : public ::testing::Test {
  protected:
    // A member, so the directory is there before the test body starts and stays until it ends.
    testsupport::TestNetwork network{kNetwork};
};

}  // namespace

TEST_F(EmbeddedQuery, UsersQueryFindsThePeopleOfTheWholeDomain) {
    // The provider name is cased differently here than in the other tests, and both spellings must
    // open the same provider. Cells follow the order of the Select list, which the joined rows
    // rely on.
    const auto rows =
        rowsOf(execute("AdsDsoObject", "",
                       QString("Select sAMAccountName,Description,ADsPath,Name ") + "FROM '" +
                           kCorp + "' " + "WHERE objectCategory = 'person'"));
    // The first cell is the JSON "name" and the last comes from the rdn. Carol sits in OU=Staff,
    // so her row shows that the search goes down into every branch and not just CN=Users.
    EXPECT_EQ(rows,
              (QStringList{
                  "alice|Sales lead|LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example|Alice Smith",
                  "bob|<list>|LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example|Bob Jones",
                  "carol|<null>|LDAP://CN=Carol Jones,OU=Staff,DC=corp,DC=example|Carol Jones",
              }));
}

// The rows after it are written where its texts were: a text kept from a row stays as read.
TEST_F(EmbeddedQuery, TextsKeptFromARowOutliveTheRowsAfterIt) {
    directory::Recordset rows =
        execute("ADsDSOObject", "", "<" + kCorp + ">;(objectCategory=person);name,ADsPath;subtree");
    // Texts are compared only after the last MoveNext; checking them inside the loop would not
    // notice an earlier one being overwritten.
    QStringList kept;
    for (; !rows.isEOF(); rows.MoveNext()) {
        kept.append(rows.Fields(0).Value().toText());
        kept.append(rows.Fields(1).Value().toText());
    }
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"Alice Smith", "Bob Jones", "Carol Jones",
                                 "LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example",
                                 "LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example",
                                 "LDAP://CN=Carol Jones,OU=Staff,DC=corp,DC=example"}));
}

TEST_F(EmbeddedQuery, ComputersAndGroupsQueriesInTheLdapForm) {
    // The leading semicolon ends the filter, so each command only adds its base and filter in
    // front.
    const QString columns = ";sAMAccountName,Description,ADsPath,name;subtree";
    // Computers answer sAMAccountName with a trailing "$": the network's "WS01" comes back as
    // "WS01$", while name stays "WS01".
    EXPECT_EQ(
        rowsOf(execute("ADsDSOObject", "Active Directory Provider",
                       "<" + kCorp + ">;(objectCategory=computer)" + columns)),
        (QStringList{
            "DC01$|First controller|LDAP://CN=DC01,OU=Domain Controllers,DC=corp,DC=example|DC01",
            "WS01$|<null>|LDAP://CN=WS01,CN=Computers,DC=corp,DC=example|WS01",
        }));
    EXPECT_EQ(rowsOf(execute("ADsDSOObject", "Active Directory Provider",
                             "<" + kCorp + ">;(objectCategory=group)" + columns)),
              QStringList{"Sales|<null>|LDAP://CN=Sales,CN=Users,DC=corp,DC=example|Sales"});
}

TEST_F(EmbeddedQuery, SeesAChangeSavedThroughTheDirectory) {
    auto alice = directory::ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    alice->Put("description", "Head of sales");
    // Put changes only the object's own property cache; SetInfo writes it to the directory, where
    // the query can see it.
    alice->SetInfo();
    // "head*" must match "Head of sales" whatever the case. The old text, "Sales lead", would not
    // match, so a row proves that the new value was searched.
    EXPECT_EQ(rowsOf(execute("ADsDSOObject", "",
                             "<" + kCorp + ">;(description=head*);sAMAccountName;subtree")),
              QStringList{"alice"});
}

TEST_F(EmbeddedQuery, BaseOutsideTheNetworkFails) {
    try {
        // The rows are drained too, so an error that shows up only while reading counts as well as
        // one from Execute.
        rowsOf(execute("ADsDSOObject", "", "<LDAP://DC=nowhere,DC=example>;(name=*);name;subtree"));
        // Without this the test would pass when nothing is thrown.
        ADD_FAILURE() << "a search below a missing base ran";
    } catch (const directory::DirError& e) {
        EXPECT_NE(e.number(), 0);
        EXPECT_FALSE(e.description().isEmpty());
    }
}

// The store selects on the category it keeps beside each object; that must be the
// objectCategory the object answers, as the network gave it and as it is changed.
TEST(EmbeddedQueryCategory, FollowsTheObjectCategoryTheObjectCarries) {
    // Dave is of class user but carries the Group category, so selecting by class and selecting by
    // category give different answers for him.
    testsupport::TestNetwork network(R"({ "domains": [ {
      "type": "ad", "dn": "DC=corp,DC=example", "name": "CORP",
      "objects": [ { "class": "container", "rdn": "CN=Users", "children": [
        { "class": "user", "rdn": "CN=Alice Smith", "name": "alice" },
        { "class": "user", "rdn": "CN=Dave Odd", "name": "dave", "attributes": {
            "objectCategory": "CN=Group,CN=Schema,CN=Configuration,DC=corp,DC=example" } },
        { "class": "group", "rdn": "CN=Sales", "name": "Sales" } ] } ] } ] })");
    const auto names = [](const QString& category) {
        return rowsOf(
            execute("ADsDSOObject", "",
                    "<" + kCorp + ">;(objectCategory=" + category + ");sAMAccountName;subtree"));
    };
    // Dave is missing although he is a user: the category decides, not the class.
    EXPECT_EQ(names("person"), QStringList{"alice"});
    EXPECT_EQ(names("group"), (QStringList{"dave", "Sales"}));

    // The change goes in through the WinNT path while the queries use LDAP, so both must reach the
    // same stored object. Put takes the category's full distinguished name, though the filter
    // accepts the short "person".
    auto dave = directory::ADsGetObject("WinNT://CORP/dave,user");
    dave->Put("objectCategory", "CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example");
    dave->SetInfo();
    EXPECT_EQ(names("person"), (QStringList{"alice", "dave"}));
    // Checked as well as "person", since a stale category would leave Dave in both answers.
    EXPECT_EQ(names("group"), QStringList{"Sales"});
}

// A search reads each row in place instead of building the directory object; every
// attribute it answers must still be what the object itself answers through Get, whatever
// the spelling of the name: derived ones (distinguishedName, ADsPath, the memberships, with
// one value and with several), stored texts with and without escapes, lists, numbers,
// non-ASCII names, and attributes the object lacks.
TEST(EmbeddedQueryEntries, AnswerWhatTheDirectoryObjectAnswers) {
    // Alice is in two groups, Zoë in one, and Empty has no members, so memberships occur as a
    // list, as a single value and as nothing.
    testsupport::TestNetwork network(R"({ "domains": [ {
      "type": "ad", "dn": "DC=corp,DC=example", "name": "CORP",
      "objects": [ { "class": "container", "rdn": "CN=Users", "children": [
        { "class": "user", "rdn": "CN=Alice Smith", "name": "alice", "attributes": {
            "description": "Says \"hi\" \\ waves", "mail": "alice@corp.example",
            "otherTelephone": ["1", "2"], "info": "Zoë's deputy" } },
        { "class": "user", "rdn": "CN=Zoë Ünal", "name": "zoe",
          "attributes": { "description": "Ärger über Öl" } },
        { "class": "group", "rdn": "CN=Sales", "name": "Sales", "members": ["alice", "zoe"] },
        { "class": "group", "rdn": "CN=Leads", "name": "Leads", "members": ["alice"] },
        { "class": "group", "rdn": "CN=Empty", "name": "Empty" } ] } ] } ] })");
    // The position in this list is also the column number read below. One spelling of ADsPath has
    // to stay in it, because the loop looks up each object by that column; the lookup ignores
    // case.
    const QStringList names = {"distinguishedName",
                               "ADSPATH",
                               "adspath",
                               "memberOf",
                               "MEMBER",
                               "member",
                               "description",
                               "DESCRIPTION",
                               "mail",
                               "info",
                               "otherTelephone",
                               "sAMAccountName",
                               "objectClass",
                               "cn",
                               "Name",
                               "userAccountControl",
                               "primaryGroupID",
                               "telephoneNumber",
                               "objectGUID",
                               "accountExpires"};
    directory::Recordset rows = execute(
        "ADsDSOObject", "", "<" + kCorp + ">;(objectClass=*);" + names.join(',') + ";subtree");
    int compared = 0;
    for (; !rows.isEOF(); rows.MoveNext()) {
        const QString path = rows.Fields("ADsPath").Value().toText();
        const directory::ObjectPtr object = directory::ADsGetObject(path);
        for (int i = 0; i < names.size(); ++i) {
            // Stays null when Get reports the property as not found, which is what the row must
            // then hold.
            directory::Variant expected = directory::Variant::null();
            try {
                expected = object->Get(names[i]);
            } catch (const directory::DirError& e) {
                EXPECT_EQ(e.number(), directory::err::E_ADS_PROPERTY_NOT_FOUND);
            }
            // A query answers one value as itself and no value as null.
            if (expected.kind() == directory::Variant::Kind::List && expected.toList().size() == 1)
                expected = expected.toList().front();
            EXPECT_EQ(rows.Fields(i).Value(), expected) << qPrintable(path + " " + names[i]);
            ++compared;
        }
    }
    // Guards against a loop that ran too few times: an empty recordset would otherwise pass. With
    // 20 names this is 7 * 20 = 140 comparisons.
    EXPECT_EQ(compared, 7 * names.size());  // the domain, CN=Users and its five objects
}

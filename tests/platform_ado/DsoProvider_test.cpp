// The query provider through the query interface: the program's own command texts, the
// columns of a row, scopes, the hint handed to the store, and failures.
#include "QueryFixture.h"
#include "directory/ErrorCodes.h"

using directory::Variant;
using testsupport::QueryFixture;
namespace err = directory::err;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own. The store, run,
// column, failureOf and lastDescription come from QueryFixture.
class DsoProvider : public QueryFixture {};

const QString kCorp = "LDAP://DC=corp,DC=example";

}  // namespace

TEST_F(DsoProvider, ComputersQueryAnswersItsFourColumnsByPosition) {
    auto rows = run("<" + kCorp +
                    ">;(objectCategory=computer);sAMAccountName,Description,ADsPath,name;subtree");
    ASSERT_FALSE(rows.isEOF());
    ASSERT_EQ(rows.FieldCount(), 4);
    const QStringList names{"sAMAccountName", "Description", "ADsPath", "name"};
    const QStringList values{"WS01$", "Bob's desk",
                             "LDAP://CN=WS01,CN=Computers,DC=corp,DC=example", "WS01"};
    // Positions start at 0 and follow the order of the command's attribute list, and each column
    // is named as the command spells it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.Fields(i).Name(), names[i]);
        EXPECT_EQ(rows.Fields(i).Value().toText(), values[i]);
    }
    // The domain has one computer, so a single step must reach the end.
    rows.MoveNext();
    EXPECT_TRUE(rows.isEOF());
}

TEST_F(DsoProvider, GroupsQueryGivesNullForAnAbsentAttribute) {
    auto rows = run("<" + kCorp +
                    ">;(objectCategory=group);sAMAccountName,Description,ADsPath,name;subtree");
    ASSERT_FALSE(rows.isEOF());
    EXPECT_EQ(rows.Fields(0).Value().toText(), "Sales");
    // The column is still there when the object lacks the attribute; its value is null and reading
    // it does not fail.
    EXPECT_TRUE(rows.Fields(1).Value().isNull());
    EXPECT_EQ(rows.Fields(2).Value().toText(), "LDAP://CN=Sales,OU=Staff,DC=corp,DC=example");
    rows.MoveNext();
    EXPECT_TRUE(rows.isEOF());
}

// Opens its own connection instead of using run, so the properties set before Open and the SQL
// text are exercised as a caller would use them.
TEST_F(DsoProvider, UsersQueryInTheSqlFormAnswersByName) {
    directory::Connection connection;
    // Spelled with other capitals than the "ADsDSOObject" registered further down; the provider
    // must be found all the same.
    connection.Provider = "AdsDsoObject";
    connection.Mode = 0;
    connection.Open("", "", "", -1);
    auto rows = connection.Execute(QString("Select sAMAccountName,Description,ADsPath,Name ") +
                                       "FROM '" + kCorp + "' " + "WHERE objectCategory = 'person'",
                                   -1);
    QStringList accounts;
    for (; !rows.isEOF(); rows.MoveNext()) {
        accounts.append(rows.Fields("sAMAccountName").Value().toText());
        // Lookup by name ignores case, but the column reports the spelling of the command: asked
        // for as "name", it answers "Name".
        EXPECT_EQ(rows.Fields("name").Name(), "Name");
        const Variant description = rows.Fields("Description").Value();
        if (accounts.last() == "bob") {
            // Several values come as a list, which does not turn into text.
            EXPECT_EQ(description.toList(), (directory::VariantList{"Night shift", "Help desk"}));
            EXPECT_THROW(description.toText(), directory::DirError);
        }
    }
    // The accounts are not sorted here, so this also fixes that rows come in the store's order.
    EXPECT_EQ(accounts, (QStringList{"alice", "bob", "carol"}));
}

TEST_F(DsoProvider, ScopeDecidesHowDeepTheSearchGoes) {
    // CN=Users holds three people, and the filter matches any object, so the number of rows
    // depends on the scope alone: 1 for the base itself, 3 for its children, 4 for both together.
    const QString users = "<LDAP://CN=Users,DC=corp,DC=example>;(objectClass=*);name";
    EXPECT_EQ(column(users + ";base", "name"), QStringList{"Users"});
    EXPECT_EQ(column(users + ";OneLevel", "name"),
              (QStringList{"Alice Smith", "Bob Jones", "Carol (A*B)"}));
    EXPECT_EQ(column(users + ";SUBTREE", "name").size(), 4);
    // Without a scope part the search takes the whole subtree. The next line shows that spaces
    // around the scope word do not matter.
    EXPECT_EQ(column(users, "name").size(), 4);
    EXPECT_EQ(column(users + "; subtree ", "name").size(), 4);
}

TEST_F(DsoProvider, AttributeListKeepsOrderSpellingAndRepeats) {
    // Blanks around an attribute are trimmed, its capitals are kept, an unknown one still gets a
    // column, and a repeated one gets a second column: four names, four fields.
    auto rows = run("<" + kCorp + ">;(sAMAccountName=alice); NAME ,adspath,noSuchThing,name");
    ASSERT_EQ(rows.FieldCount(), 4);
    EXPECT_EQ(rows.Fields(0).Name(), "NAME");
    EXPECT_EQ(rows.Fields(1).Value().toText(), "LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    EXPECT_TRUE(rows.Fields(2).Value().isNull());
    EXPECT_EQ(rows.Fields(3).Value().toText(), "Alice Smith");
    // With * the caller names no column, yet ADsPath must be among those answered.
    EXPECT_EQ(column("SELECT * FROM '" + kCorp + "' WHERE sAMAccountName = 'bob'", "ADsPath"),
              QStringList{"LDAP://CN=Bob Jones,CN=Users,DC=corp,DC=example"});
}

// A hint may only hold what every match must satisfy, because the store may leave out objects that
// do not fit it. Conditions joined by AND qualify. A branch of an OR does not: hinting "person"
// for person-or-group would lose the groups. Neither does a negated condition or a pattern.
TEST_F(DsoProvider, TellsTheStoreWhatTheFilterRequires) {
    struct HintCase {
        QString filter;
        QString category;
        QString objectClass;
    };
    // A full category name is reduced to the value of its first part: "CN=Computer,CN=Schema,..."
    // gives "Computer".
    const HintCase cases[] = {
        {"(objectCategory=person)", "person", ""},
        {"(objectCategory=CN=Computer,CN=Schema,CN=Configuration,DC=corp,DC=example)", "Computer",
         ""},
        {"(&(objectClass=user)(objectCategory=person)(name=A*))", "person", "user"},
        {"(|(objectCategory=person)(objectCategory=group))", "", ""},
        {"(!(objectCategory=person))", "", ""},
        {"(objectCategory=pers*)", "", ""},
    };
    for (const auto& c : cases) {
        // The rows are not needed; running the command makes the store record the hint it was
        // handed, which the checks below read.
        run("<" + kCorp + ">;" + c.filter + ";name;subtree");
        EXPECT_EQ(store->lastHint.objectCategory, c.category) << c.filter.toStdString();
        EXPECT_EQ(store->lastHint.objectClass, c.objectClass) << c.filter.toStdString();
    }
}

// A store with no end: the rows must come one at a time, as they are read.
TEST_F(DsoProvider, StreamsRowsFromTheStore) {
    // One object plays store, cursor and entry, so a single counter sees every read. An
    // attribute's value depends on that counter when it is asked for, so a row must be taken
    // before the next read.
    struct Endless : platform::ado::SearchBackend,
                     platform::ado::SearchCursor,
                     platform::ado::SearchEntry {
        int read = 0;
        std::unique_ptr<platform::ado::SearchCursor> search(const QString&,
                                                            platform::ado::Scope) override {
            // The caller owns and deletes the cursor it gets, while Endless belongs to a shared
            // pointer. This small forwarder can be deleted without touching it.
            struct Forward : platform::ado::SearchCursor {
                Endless* owner;
                explicit Forward(Endless* o) : owner(o) {}
                const platform::ado::SearchEntry* next() override { return owner->next(); }
            };
            return std::make_unique<Forward>(this);
        }
        const platform::ado::SearchEntry* next() override {
            ++read;
            return this;
        }
        std::optional<Variant> attribute(const QString& name) const override {
            // Gives 1, 0, 1, 0 and so on, so the filter (name=1) accepts every second read.
            if (name.compare("name", Qt::CaseInsensitive) == 0) return Variant(int32_t(read % 2));
            return std::nullopt;
        }
    };
    auto endless = std::make_shared<Endless>();
    // Must come before run, which then gets its provider from this registration. The lambda holds
    // a shared pointer, so the store lives as long as the registration does.
    directory::registerQueryProvider("ADsDSOObject",
                                     [endless] { return platform::ado::makeDsoProvider(endless); });
    auto rows = run("<LDAP://DC=x>;(name=1);name;subtree");
    for (int i = 0; i < 3; ++i) rows.MoveNext();
    EXPECT_FALSE(rows.isEOF());
    // The first row is read 1, and each of the three steps skips one entry and stops on the next:
    // reads 3, 5 and 7. A provider that fetched one row ahead would show 9, and one that collected
    // all rows first would never return.
    EXPECT_EQ(endless->read, 7);
}

// A store that selected on the category says so; the provider then takes its objects as
// they come for that condition alone, and still tests every other one.
TEST_F(DsoProvider, TrustsACategoryTheStoreSelectedExactly) {
    // Applies no filter at all: it returns both entries for any command and merely claims the
    // category it was asked for. Whatever is missing from the rows was therefore removed by the
    // provider.
    struct Selected : platform::ado::SearchBackend {
        // Named "x" and "y", without any objectCategory: only the store's word makes them
        // people.
        struct Entry : platform::ado::SearchEntry {
            QString name;
            std::optional<Variant> attribute(const QString& n) const override {
                if (n.compare("name", Qt::CaseInsensitive) == 0) return Variant(name);
                return std::nullopt;
            }
        };
        struct Cursor : platform::ado::SearchCursor {
            // Filled before the cursor is handed out and not resized later, so the pointers that
            // next returns stay valid while the cursor lives.
            std::vector<Entry> entries;
            size_t at = 0;
            platform::ado::SearchHint promise;
            const platform::ado::SearchEntry* next() override {
                return at < entries.size() ? &entries[at++] : nullptr;
            }
            // What the provider may take as already tested. An empty category promises nothing.
            platform::ado::SearchHint guaranteed() const override { return promise; }
        };
        std::unique_ptr<platform::ado::SearchCursor> search(const QString&,
                                                            platform::ado::Scope) override {
            // With an empty hint the cursor makes no promise, so a plain search leaves all testing
            // to the provider.
            return searchHinted({}, {}, {});
        }
        std::unique_ptr<platform::ado::SearchCursor> searchHinted(
            const QString&, platform::ado::Scope, const platform::ado::SearchHint& hint) override {
            auto cursor = std::make_unique<Cursor>();
            cursor->entries.resize(2);
            cursor->entries[0].name = "x";
            cursor->entries[1].name = "y";
            // Only the category is promised, not the class, so a condition on objectClass would
            // still be tested.
            cursor->promise.objectCategory = hint.objectCategory;
            return cursor;
        }
    };
    auto selected = std::make_shared<Selected>();
    directory::registerQueryProvider(
        "ADsDSOObject", [selected] { return platform::ado::makeDsoProvider(selected); });
    // For (&(objectCategory=person)(name=y)) the promise settles the first condition and the name
    // is still compared, leaving "y". The full category name is tested despite the promise, and as
    // the entries have no objectCategory, nothing matches.
    const struct {
        QString filter;
        QStringList names;
    } cases[] = {
        {"(objectCategory=person)", {"x", "y"}},
        {"(objectCategory=Person)", {"x", "y"}},
        {"(&(objectCategory=person)(name=y))", {"y"}},
        // A full name is compared with the stored value, which these objects lack.
        {"(objectCategory=CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example)", {}},
        {"(name=x)", {"x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column("<LDAP://DC=x>;" + c.filter + ";name;subtree", "name"), c.names)
            << c.filter.toStdString();
}

TEST_F(DsoProvider, StoreFailuresReachTheCallerAtExecute) {
    EXPECT_EQ(failureOf("<LDAP://DC=nowhere,DC=example>;(name=*);name;subtree"),
              err::E_DS_NO_SUCH_OBJECT);
    EXPECT_EQ(failureOf("SELECT name FROM 'WinNT://CORP' WHERE name = 'a'"),
              err::E_ADS_BAD_PATHNAME);
    // Both commands reached the store, so both numbers are its own answers and not the parser's.
    EXPECT_EQ(store->searches, 2);
}

TEST_F(DsoProvider, MalformedCommandsFailWithTheirNumber) {
    const int32_t kCommand = err::DB_E_ERRORSINCOMMAND;
    const int32_t kFilter = err::E_ADS_INVALID_FILTER;
    // The number tells which part is wrong. Faults in the frame of the LDAP form, such as a
    // missing attribute list or an unknown scope, give kCommand; faults inside its filter, an
    // empty one included, give kFilter. In the SQL form a bad WHERE clause is part of the command
    // and gives kCommand as well.
    const struct {
        const char* text;
        int32_t number;
    } cases[] = {
        {"", kCommand},
        {"   ", kCommand},
        {"DELETE FROM 'LDAP://DC=corp,DC=example'", kCommand},
        {"LDAP://DC=corp,DC=example", kCommand},
        // The LDAP form.
        {"<LDAP://DC=corp,DC=example;(name=*);name;subtree", kCommand},
        {"<>;(name=*);name;subtree", kCommand},
        {"<LDAP://DC=corp,DC=example>(name=*);name", kCommand},
        {"<LDAP://DC=corp,DC=example>;(name=*)", kCommand},
        {"<LDAP://DC=corp,DC=example>;(name=*);;subtree", kCommand},
        {"<LDAP://DC=corp,DC=example>;(name=*);name,,cn;subtree", kCommand},
        {"<LDAP://DC=corp,DC=example>;(name=*);na me;subtree", kCommand},
        {"<LDAP://DC=corp,DC=example>;(name=*);name;deep", kCommand},
        {"<LDAP://DC=corp,DC=example>;(name=*);name;subtree;more", kCommand},
        {"<LDAP://DC=corp,DC=example>;;name;subtree", kFilter},
        {"<LDAP://DC=corp,DC=example>;(name=*));name;subtree", kFilter},
        {"<LDAP://DC=corp,DC=example>;(&(name=*)(cn=a);name;subtree", kFilter},
        {"<LDAP://DC=corp,DC=example>;(name=a)(cn=b);name;subtree", kFilter},
        {"<LDAP://DC=corp,DC=example>;name=a=b);name;subtree", kFilter},
        // The SQL form.
        {"SELECT", kCommand},
        {"SELECTname FROM 'LDAP://DC=corp,DC=example'", kCommand},
        {"SELECT FROM 'LDAP://DC=corp,DC=example'", kCommand},
        {"SELECT name 'LDAP://DC=corp,DC=example'", kCommand},
        {"SELECT name, FROM 'LDAP://DC=corp,DC=example'", kCommand},
        {"SELECT from FROM 'LDAP://DC=corp,DC=example'", kCommand},
        {"SELECT name FROM LDAP://DC=corp,DC=example", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example", kCommand},
        {"SELECT name FROM ''", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name =", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name == 'a'", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name = 'a' AND", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE NOT", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE (name = 'a'", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name = 'a')", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name = 'a' name = 'b'", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name = 'it''s", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name = 'a' ORDER BY name", kCommand},
        {"SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE name = 'a';", kCommand},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf(c.text), c.number) << c.text;
    // Parsing comes before any search, so a malformed command must not reach the store even once.
    EXPECT_EQ(store->searches, 0);
}

TEST_F(DsoProvider, DescriptionSaysWhatIsWrongAndWhere) {
    // The position counts from 1 within the filter, not the command. The filter ends at the
    // semicolon, so "(name=a" has 7 characters and the missing parenthesis is due at 8.
    failureOf("<" + kCorp + ">;(name=a;name;subtree");
    EXPECT_EQ(lastDescription,
              "The specified search filter is invalid. Missing ')' after the value at position 8.");
    // Here the position counts from 1 in the whole command: the text up to and including the blank
    // after 'a' has 62 characters, so ORDER starts at 63.
    failureOf("SELECT name FROM '" + kCorp + "' WHERE name = 'a' ORDER BY name");
    EXPECT_EQ(lastDescription,
              "One or more errors occurred during processing of command. ORDER BY is not "
              "supported at position 63.");
}

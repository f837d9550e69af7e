// The query branch of the user listing against a scripted query provider: the command text
// it sends, and how it turns odd rows into list entries and look-up cells.
#include <gtest/gtest.h>

#include <deque>

#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/Query.h"
#include "support/ListBoxDouble.h"
#include "users/cUsers.h"

namespace {

using directory::Row;
using directory::Variant;
using directory::VariantList;

// Records the command texts it is given and answers each with the same rows.
class ScriptedQuery {
  public:
    // Older providers are cleared first so that this one answers the queries. The registered
    // function captures the address of this object, so the object must stay where it is for as
    // long as the registration lasts.
    ScriptedQuery() {
        directory::clearQueryProviders();
        directory::registerQueryProvider(QStringLiteral("ADsDSOObject"),
                                         [this] { return std::make_shared<Provider>(*this); });
    }
    // Ends the registration before the object disappears; otherwise the provider list would keep a
    // function that points to a destroyed object.
    ~ScriptedQuery() { directory::clearQueryProviders(); }

    std::vector<QString> commands;
    // A test fills this before it calls EnumUsers. Each execute copies the rows, so a second query
    // gets the full set again.
    std::vector<Row> rows;

  private:
    // Hands out its own copy of the rows from front to back. At the end next returns false and
    // leaves the caller's row untouched.
    class Source : public directory::RowSource {
      public:
        explicit Source(std::vector<Row> rows) : m_rows(rows.begin(), rows.end()) {}
        bool next(Row& row) override {
            if (m_rows.empty()) return false;
            row = m_rows.front();
            m_rows.pop_front();
            return true;
        }

      private:
        std::deque<Row> m_rows;
    };
    // Created anew for each request, so it keeps a reference to the ScriptedQuery, where the
    // command texts outlive it.
    class Provider : public directory::QueryProvider {
      public:
        explicit Provider(ScriptedQuery& owner) : m_owner(owner) {}
        std::unique_ptr<directory::RowSource> execute(const QString& text) override {
            m_owner.commands.push_back(text);
            return std::make_unique<Source>(m_owner.rows);
        }

      private:
        ScriptedQuery& m_owner;
    };
};

// The path is the second argument here, but the columns are stored in the order of the select
// command: account name, description, path, name.
Row row(const Variant& sam, const Variant& path, const Variant& name, const Variant& desc) {
    Row r;
    r.columns = {{"sAMAccountName", sam}, {"Description", desc}, {"ADsPath", path}, {"Name", name}};
    return r;
}

// Runs without a test network, since the rows come from the script. The members are constructed
// before SetUp sets the environment, and query comes first, so it is destroyed last, after users.
class UserQuery : public ::testing::Test {
  protected:
    void SetUp() override { modMain::SetEnvironment(false, true, QStringLiteral("WS01")); }
    ScriptedQuery query;
    testsupport::ListBoxDouble list;
    cUsers users;
};

TEST_F(UserQuery, SendsTheCommandTextWithTheDomainPathQuoted) {
    users.EnumUsers(list, QStringLiteral("LDAP://DC=corp,DC=example"), QStringLiteral("DC1"), true);
    users.EnumUsers(list, QStringLiteral("LDAP://DC=o'hara,DC=example"), QStringLiteral("DC1"),
                    true);
    // The size is asserted because the lines below index into the vector.
    ASSERT_EQ(query.commands.size(), 2u);
    EXPECT_EQ(query.commands[0],
              "Select sAMAccountName,Description,ADsPath,Name FROM 'LDAP://DC=corp,DC=example' "
              "WHERE objectCategory = 'person'");
    // A quote in the path stays inside the quoted base instead of ending it.
    EXPECT_EQ(query.commands[1],
              "Select sAMAccountName,Description,ADsPath,Name FROM 'LDAP://DC=o''hara,DC=example' "
              "WHERE objectCategory = 'person'");
}

TEST_F(UserQuery, NullAndManyValuedCellsReadAsEmpty) {
    const QString a = QStringLiteral("LDAP://CN=A,DC=x");
    const QString b = QStringLiteral("LDAP://CN=B,DC=x");
    // The first row holds a null, a list of two values and an empty value, one for each look-up
    // that must read as empty text. The other two rows share a path.
    query.rows = {row(Variant::null(), a, VariantList{"n1", "n2"}, Variant()),
                  row("b", b, "B", "second"), row("dup", b, "Dup", "dup")};
    users.EnumUsers(list, QStringLiteral("LDAP://DC=x"), QString(), true);

    // The list box keeps both rows with the path b, although the look-ups hold just the first of
    // them.
    EXPECT_EQ(list.items, (QStringList{a, b, b}));
    EXPECT_EQ(users.GetSamAccountName(a), "");
    EXPECT_EQ(users.GetCommonName(a), "");
    EXPECT_EQ(users.GetDescription(a), "");
    // The first of two rows with one path wins.
    EXPECT_EQ(users.GetSamAccountName(b), "b");
    EXPECT_EQ(users.GetDescription(b), "second");
}

TEST_F(UserQuery, AnUnreadablePathEndsTheListingAndKeepsWhatWasListed) {
    Row noPath;
    // This row has no ADsPath column at all, which makes its path unreadable.
    noPath.columns = {{"sAMAccountName", "c"}};
    query.rows = {row("a", "LDAP://CN=A,DC=x", "A", ""), noPath,
                  row("b", "LDAP://CN=B,DC=x", "B", "")};
    EXPECT_THROW(users.EnumUsers(list, QStringLiteral("LDAP://DC=x"), QString(), true),
                 directory::DirError);
    // The entry before the broken row stays in the box, and the row after it is never reached,
    // since the exception leaves EnumUsers at the broken one.
    EXPECT_EQ(list.items, QStringList{"LDAP://CN=A,DC=x"});
}

TEST_F(UserQuery, NoProviderReachesTheCaller) {
    // The fixture has already registered its scripted provider, so it must be removed again before
    // the call.
    directory::clearQueryProviders();
    EXPECT_THROW(users.EnumUsers(list, QStringLiteral("LDAP://DC=x"), QString(), true),
                 directory::DirError);
}

}  // namespace

// The WHERE conditions of the SQL form: which objects of the corp domain each selects.
#include "QueryFixture.h"

using testsupport::QueryFixture;

namespace {

class SqlCommand : public QueryFixture {
  protected:
    QStringList namesWhere(const QString& condition) {
        return column("SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE " + condition, "name");
    }
};

}  // namespace

TEST_F(SqlCommand, ConditionsSelectTheMatchingObjects) {
    const QStringList people{"Alice Smith", "Bob Jones", "Carol (A*B)"};
    const struct {
        const char* condition;
        QStringList names;
    } cases[] = {
        {"objectCategory = 'person'", people},
        {"objectcategory='Person'", people},
        {"sAMAccountName = 'ALICE'", {"Alice Smith"}},
        {"description = 'Bob''s desk'", {"WS01"}},
        {"description = 'help desk'", {"Bob Jones"}},
        // A star in a quoted value is a wildcard; alone it asks for any value.
        {"name = 'A*'", {"Alice Smith"}},
        {"name = '*o*'", {"corp", "Bob Jones", "Carol (A*B)"}},
        {"description = '*'", people + QStringList{"WS01"}},
        {"NOT description = '*'", {"corp", "Users", "Sales"}},
        // AND binds before OR; parentheses, NOT and keywords in any case.
        {"sAMAccountName = 'alice' OR sAMAccountName = 'bob' AND objectCategory = 'computer'",
         {"Alice Smith"}},
        {"(sAMAccountName = 'alice' OR sAMAccountName = 'bob') AND objectCategory = 'person'",
         {"Alice Smith", "Bob Jones"}},
        {"objectCategory = 'person' AND NOT sAMAccountName = 'bob'",
         {"Alice Smith", "Carol (A*B)"}},
        {"objectClass = 'user' and not (name = 'B*' or name = 'C*')", {"Alice Smith"}},
        {"NOT NOT objectCategory = 'group'", {"Sales"}},
        // Numbers, quoted or not, and the orderings.
        {"userAccountControl = 514", {"Bob Jones"}},
        {"userAccountControl = '514'", {"Bob Jones"}},
        {"logonCount > 7", {"Alice Smith"}},
        {"logonCount >= 7", {"Alice Smith", "Bob Jones"}},
        {"logonCount < 42", {"Bob Jones"}},
        {"logonCount <= 42", {"Alice Smith", "Bob Jones"}},
        {"sAMAccountName <> 'bob'",
         {"corp", "Users", "Alice Smith", "Carol (A*B)", "WS01", "Sales"}},
        {"sAMAccountName != 'bob' AND objectCategory = 'person'", {"Alice Smith", "Carol (A*B)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(namesWhere(c.condition), c.names) << c.condition;
}

TEST_F(SqlCommand, WithoutWhereEveryObjectOfTheSubtree) {
    EXPECT_EQ(column("select name from 'LDAP://CN=Users,DC=corp,DC=example'", "name"),
              (QStringList{"Users", "Alice Smith", "Bob Jones", "Carol (A*B)"}));
}

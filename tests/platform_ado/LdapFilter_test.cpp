// The LDAP filter form: which objects of the small corp domain each kind of filter selects.
#include <gtest/gtest.h>

#include "FakeDirectory.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/ado/LdapFilterParser.h"

using platform::ado::parseLdapFilter;
namespace err = directory::err;

namespace {

// Parses before it searches, so a bad filter throws straight away. The search takes in the whole
// domain and matches() is applied here entry by entry, so the filter alone decides. Names come out
// in the order makeCorpDirectory adds the objects.
QStringList namesMatching(const QString& filterText) {
    const auto filter = parseLdapFilter(filterText);
    // Has to stay alive for the whole loop, since the cursor holds pointers to its entries.
    auto directory = testsupport::makeCorpDirectory();
    auto cursor = directory->search("LDAP://DC=corp,DC=example", platform::ado::Scope::Subtree);
    QStringList names;
    while (const auto* entry = cursor->next()) {
        // An object added to the domain needs a name, because the optional that attribute()
        // returns is dereferenced here.
        if (filter->matches(*entry)) names.append(entry->attribute("name")->toText());
    }
    return names;
}

// The names must be in directory order, because the lists are compared element by element.
struct FilterCase {
    const char* filter;
    QStringList names;
};

}  // namespace

// A short objectCategory stands for the first component of the stored name: person matches
// CN=Person,CN=Schema and so on, while Schema, a later component, matches nothing. An object that
// lacks an attribute fails a test on it, so (!(description=*)) selects the objects without a
// description.
TEST(LdapFilter, SelectsTheMatchingObjects) {
    const QStringList people{"Alice Smith", "Bob Jones", "Carol (A*B)"};
    // Some cases turn on exact values. In ali*ice the first piece uses up ali of alice and leaves
    // ce, which cannot end in ice; al*ice leaves exactly ice. As text 7 would sort after 10, so
    // logonCount>=10 must compare numbers to select Alice's 42 and not Bob's 7. The mask 65538 is
    // 65536 + 2: Carol's 66048 has the first bit, Bob's 514 the second, and either is enough. The
    // group's stored -2147483646 and the mask 2147483650 are the same 32 bits.
    const FilterCase cases[] = {
        // Equality: attribute names and values in any case.
        {"(sAMAccountName=alice)", {"Alice Smith"}},
        {"(SAMACCOUNTNAME=ALICE)", {"Alice Smith"}},
        {"(description=sales LEAD)", {"Alice Smith"}},
        {"(sAMAccountName=alic)", {}},
        {"(noSuchAttribute=x)", {}},
        // objectCategory by its short name, by its full name, and stored as a plain name.
        {"(objectCategory=person)", people},
        {"(objectCategory=Person)", people},
        {"(objectCategory=CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example)", people},
        {"(objectCategory=computer)", {"WS01"}},
        {"(objectCategory=Schema)", {}},
        // Multi-valued attributes match when any value does.
        {"(objectClass=user)", people},
        {"(description=help desk)", {"Bob Jones"}},
        {"(member=CN=Alice Smith,CN=Users,DC=corp,DC=example)", {"Sales"}},
        // Presence.
        {"(groupType=*)", {"Sales"}},
        {"(description=*)", people + QStringList{"WS01"}},
        // Substrings: initial, any, final, and several pieces in order.
        {"(name=A*)", {"Alice Smith"}},
        {"(name=*jones)", {"Bob Jones"}},
        {"(name=*o*)", {"corp", "Bob Jones", "Carol (A*B)"}},
        {"(name=B*o*s)", {"Bob Jones"}},
        {"(name=B*s*o)", {}},
        {"(name=Alice*Smith*)", {"Alice Smith"}},
        {"(sAMAccountName=al*ice)", {"Alice Smith"}},
        {"(sAMAccountName=ali*ice)", {}},  // the pieces may not overlap
        // Escapes: \2a is a literal star, \28 \29 parentheses, \5c a backslash.
        {"(name=Carol \\28A\\2aB\\29)", {"Carol (A*B)"}},
        {"(description=a\\2ab \\5c \\28x\\29)", {"Carol (A*B)"}},
        {"(description=*\\5c*)", {"Carol (A*B)"}},
        {"(objectGUID=\\01\\28\\FF)", {"Alice Smith"}},
        {"(objectGUID=\\01\\28)", {}},
        // Boolean combinations.
        {"(&(objectCategory=person)(name=*o*))", {"Bob Jones", "Carol (A*B)"}},
        {"(|(sAMAccountName=alice)(objectCategory=group))", {"Alice Smith", "Sales"}},
        {"(&(objectCategory=person)(!(sAMAccountName=bob)))", {"Alice Smith", "Carol (A*B)"}},
        {"(!(description=*))", {"corp", "Users", "Sales"}},
        {"(&(|(name=A*)(name=B*))(!(name=*Smith)))", {"Bob Jones"}},
        {"  (&(objectCategory=computer) (name=WS*))  ", {"WS01"}},
        // Ordering on numbers, not on their text.
        {"(logonCount>=10)", {"Alice Smith"}},
        {"(logonCount<=7)", {"Bob Jones"}},
        {"(userAccountControl>=600)", {"Carol (A*B)", "WS01"}},
        {"(name<=B)", {"Alice Smith"}},
        {"(sAMAccountName~=BOB)", {"Bob Jones"}},
        // Truth values and dates in generalized time.
        {"(isCriticalSystemObject=true)", {"Users"}},
        {"(isCriticalSystemObject=FALSE)", {}},
        {"(whenCreated=20240131120000.0Z)", {"Alice Smith"}},
        {"(whenCreated>=20240131115959.0Z)", {"Alice Smith"}},
        {"(whenCreated<=20240131115959.0Z)", {}},
        {"(whenCreated>=yesterday)", {}},
        // Bit masks: all bits, any bit, on a negative group type.
        {"(userAccountControl:1.2.840.113556.1.4.803:=2)", {"Bob Jones"}},
        {"(userAccountControl:1.2.840.113556.1.4.804:=65538)", {"Bob Jones", "Carol (A*B)"}},
        {"(groupType:1.2.840.113556.1.4.803:=2147483650)", {"Sales"}},
        {"(sAMAccountName:=carol)", {"Carol (A*B)"}},
        // Without the surrounding parentheses.
        {"objectCategory=computer", {"WS01"}},
        {"&(objectCategory=person)(sAMAccountName=carol)", {"Carol (A*B)"}},
    };
    for (const auto& c : cases) {
        // Caught per case, so a refused filter is reported by its text and the remaining cases
        // still run.
        try {
            EXPECT_EQ(namesMatching(c.filter), c.names) << c.filter;
        } catch (const directory::DirError& e) {
            ADD_FAILURE() << c.filter << ": " << e.what();
        }
    }
}

// Among the refusals are text left over after a complete filter, as in (name=a)(name=b), operators
// with too few or too many operands, a star in an ordering, escapes without two hex digits, and a
// non-ASCII attribute name.
TEST(LdapFilter, RefusesWhatIsNotAFilter) {
    const char* cases[] = {
        "",
        "   ",
        "(",
        ")",
        "()",
        "(name=a",
        "(name=a))",
        "((name=a))",
        "(&)",
        "(|)",
        "(!)",
        "(!(a=b)(c=d))",
        "(&(a=b)",
        "(=a)",
        "(name)",
        "(name!=a)",
        "(na me=a)",
        "(name=a(b)",
        "(name=a**b)",
        "(name>=a*)",
        "(name=\\2)",
        "(name=\\zz)",
        "(name=a\\)",
        "(name:1.2.3.4:=a)",
        "(name:dn=a)",
        "(:dn:=a)",
        "(userAccountControl:1.2.840.113556.1.4.803:=two)",
        "(name=a)(name=b)",
        "name=a)",
        "(&(a=b)x)",
        "(\xC3\xA9=a)",
    };
    for (const char* text : cases) {
        try {
            parseLdapFilter(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const directory::DirError& e) {
            EXPECT_EQ(e.number(), err::E_ADS_INVALID_FILTER) << text;
            // Just the start is compared, so the description may go on with details of the
            // particular filter.
            EXPECT_TRUE(e.description().startsWith(err::describe(err::E_ADS_INVALID_FILTER)))
                << text;
        }
    }
}

TEST(LdapFilter, NestingIsLimitedButDeepEnoughForRealFilters) {
    // Wraps one comparison in depth - 1 negations, so the comparison counts as a level too: a
    // depth of 3 gives (!(!(name=x))).
    const auto nested = [](int depth) {
        return QString("(!").repeated(depth - 1) + "(name=x)" + QString(")").repeated(depth - 1);
    };
    // The limit is inclusive: a filter of exactly this depth has to parse, while the far deeper
    // one below has to end in the ordinary filter error.
    EXPECT_NO_THROW(parseLdapFilter(nested(platform::ado::kMaxFilterDepth)));
    try {
        parseLdapFilter(nested(100000));
        ADD_FAILURE() << "a filter 100000 levels deep was accepted";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), err::E_ADS_INVALID_FILTER);
    }
}

// Values read from a stored object's JSON text without parsing it whole: every member is
// found in one pass, so texts that a naive scan would misread must come out right.
#include <gtest/gtest.h>

#include "platform/adsi/embedded/Attributes.h"

using directory::Variant;
using platform::embedded::Attributes;

TEST(Attributes, FindsEachMemberOfTheStoredText) {
    const std::string text =
        R"({ "cn" : "Al \"the\" one", "path":"C:\\", "list":["a","b}"], "nested":{"x":{"y":1}},)"
        R"( "sAMAccountName":"al", "NAME":"first", "name":"second", "count": 42 })";
    const struct {
        const char* name;
        Variant expected;
    } cases[] = {
        {"cn", Variant(QStringLiteral("Al \"the\" one"))},
        {"path", Variant(QStringLiteral("C:\\"))},
        {"list", Variant(directory::VariantList{QStringLiteral("a"), QStringLiteral("b}")})},
        {"samaccountname", Variant(QStringLiteral("al"))},
        {"name", Variant(QStringLiteral("first"))},  // the first of two spellings
        {"count", Variant(int32_t(42))},
    };
    const Attributes attrs = Attributes::fromJson(text);
    for (const auto& c : cases) {
        std::optional<Variant> found = attrs.find(QString::fromLatin1(c.name));
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(*found, c.expected) << c.name;
    }
    EXPECT_FALSE(attrs.find("x"));
    EXPECT_TRUE(attrs.has("nested"));
    // A copy made after the first look-up reads its own text.
    const Attributes copy = attrs;
    EXPECT_EQ(copy.text("cn"), "Al \"the\" one");
}

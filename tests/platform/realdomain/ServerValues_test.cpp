// What the real-domain backend makes of what a server sends and what it sends back: values of
// the wrong syntax, hostile filter values, security descriptors that are cut short.
#include <gtest/gtest.h>

#include "platform/ado/Filter.h"
#include "platform/adsi/ldap/AttributeSyntax.h"
#include "platform/adsi/ldap/ChangePasswordRight.h"

namespace {

using directory::Variant;
using platform::ldap::LdapAttribute;
using platform::ldap::toVariant;

TEST(ServerValues, TakeTheirAttributesSyntaxOrStayText) {
    struct Case {
        const char* attribute;
        QList<QByteArray> values;
        Variant expected;
    };
    const Case cases[] = {
        {"userAccountControl", {"512"}, Variant(int32_t(512))},
        // Flags a server writes unsigned keep their 32 bits.
        {"groupType", {"2147483650"}, Variant(int32_t(-2147483646))},
        {"userAccountControl", {"not a number"}, Variant(QStringLiteral("not a number"))},
        {"accountExpires", {"9223372036854775807"}, Variant(int64_t(9223372036854775807LL))},
        {"objectGUID", {QByteArray("\x01\x00\xff", 3)}, Variant(QByteArray("\x01\x00\xff", 3))},
        {"description", {"one"}, Variant(QStringLiteral("one"))},
        {"member",
         {"CN=a", "CN=b"},
         Variant(directory::VariantList{Variant(QStringLiteral("CN=a")),
                                        Variant(QStringLiteral("CN=b"))})},
    };
    for (const Case& c : cases) {
        const Variant v = toVariant(LdapAttribute{QString::fromLatin1(c.attribute), c.values});
        EXPECT_EQ(v, c.expected) << c.attribute;
    }
}

TEST(ServerValues, FilterValuesAreEscapedForTheServer) {
    using namespace platform::ado;
    EXPECT_EQ(comparison(QStringLiteral("cn"), Comparison::Equal,
                         AssertionValue::fromText(QStringLiteral("a*)(cn=*")))
                  ->ldapText(),
              QStringLiteral("(cn=a\\2a\\29\\28cn=\\2a)"));
    EXPECT_EQ(comparison(QStringLiteral("cn"), Comparison::Equal,
                         AssertionValue::fromText(QStringLiteral("trail\\")))
                  ->ldapText(),
              QStringLiteral("(cn=trail\\5c)"));
    std::vector<FilterPtr> parts;
    parts.push_back(presence(QStringLiteral("mail")));
    parts.push_back(negation(bitwise(QStringLiteral("userAccountControl"), BitRule::AllBits, 2)));
    parts.push_back(substrings(QStringLiteral("sn"), QStringLiteral("O'B"), {}, QString()));
    EXPECT_EQ(
        allOf(std::move(parts))->ldapText(),
        QStringLiteral("(&(mail=*)(!(userAccountControl:1.2.840.113556.1.4.803:=2))(sn=O'B*))"));
}

TEST(ServerValues, AnAccessListIsEditedOnlyWhenItCanBeRead) {
    // A descriptor with an empty access list: header, then the list's own header.
    QByteArray sd = QByteArray::fromHex("01000480000000000000000000000000140000000400080000000000");
    EXPECT_FALSE(platform::ldap::deniesChangePassword(sd));
    std::optional<QByteArray> denied = platform::ldap::withChangePasswordDenied(sd, true);
    ASSERT_TRUE(denied);
    EXPECT_TRUE(platform::ldap::deniesChangePassword(*denied));
    std::optional<QByteArray> allowed = platform::ldap::withChangePasswordDenied(*denied, false);
    ASSERT_TRUE(allowed);
    EXPECT_FALSE(platform::ldap::deniesChangePassword(*allowed));
    // Cut anywhere, the bytes are read no further than they go (the sanitizer watches).
    for (qsizetype n = 0; n < denied->size(); ++n) {
        const QByteArray cut = denied->left(n);
        (void)platform::ldap::deniesChangePassword(cut);
        (void)platform::ldap::withChangePasswordDenied(cut, true);
    }
    EXPECT_FALSE(platform::ldap::withChangePasswordDenied(denied->left(27), true));
}

}  // namespace

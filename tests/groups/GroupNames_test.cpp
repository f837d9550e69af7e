/*
 * Checks the text helpers that turn raw directory data into what the Groups window shows. Two
 * tests walk a table of inputs and expected texts, and each row streams its input into the failure
 * message so a broken row can be told apart. The helpers are called directly, without a network or
 * a window, so no order of calls matters here.
 */
#include <gtest/gtest.h>

#include "directory/Variant.h"
#include "groups/GroupNames.h"
#include "groups/ValueText.h"

using groups::DescribeGroupType;
using groups::StripGlobalGroupMark;

TEST(DescribeGroupType, ComposesKindAndSuffixFromTheFlags) {
    struct Case {
        int32_t type;
        bool isDomain;
        const char* text;
    };
    // Bit 2 means global, 4 local and 8 universal, and the top bit selects the security suffix.
    // The domain flag changes the wording for bit 4 alone: 0x80000004 reads "Domain Local Group"
    // on a domain and "Local Group" on a computer. Zero yields a text without a suffix.
    const Case cases[] = {
        {0, true, "Unknown group type"},
        {0, false, "Unknown group type"},
        {2, true, "Global Group [Distribution Group]"},
        {static_cast<int32_t>(0x80000002u), true, "Global Group [Security Group]"},
        {static_cast<int32_t>(0x80000004u), true, "Domain Local Group [Security Group]"},
        {static_cast<int32_t>(0x80000004u), false, "Local Group [Security Group]"},
        {4, false, "Local Group [Distribution Group]"},
        {static_cast<int32_t>(0x80000008u), true, "Universal Group [Security Group]"},
        {8, false, "Universal Group [Distribution Group]"},
        // The global bit wins over the others; a value with no kind bit keeps its suffix.
        {6, true, "Global Group [Distribution Group]"},
        {12, true, "Domain Local Group [Distribution Group]"},
        {static_cast<int32_t>(0x80000000u), true, " [Security Group]"},
        {1, false, " [Distribution Group]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeGroupType(c.type, c.isDomain), QString::fromUtf8(c.text))
            << "groupType " << c.type << (c.isDomain ? " on a domain" : " on a computer");
}

TEST(StripGlobalGroupMark, RemovesOnlyACompleteMark) {
    // Both ends must be present without sharing a character: "[--]" strips to nothing, but "[-]"
    // stays as it is because its one dash cannot serve both halves. Just the outer pair goes, so a
    // mark nested inside a name survives.
    const std::pair<const char*, const char*> cases[] = {
        {"[-Domain Admins-]", "Domain Admins"},
        {"[-x-]", "x"},
        {"[--]", ""},
        {"[-Domain Admins", "[-Domain Admins"},
        {"Domain Admins-]", "Domain Admins-]"},
        {"[-]", "[-]"},
        {"Staff", "Staff"},
        {"", ""},
        {"[-a [-b-] c-]", "a [-b-] c"},
        {"LDAP://CN=Staff,CN=Users,DC=corp,DC=example",
         "LDAP://CN=Staff,CN=Users,DC=corp,DC=example"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StripGlobalGroupMark(QString::fromUtf8(text)), QString::fromUtf8(expected))
            << text;
    // Marking and stripping must be inverses, also for a name outside ASCII.
    EXPECT_EQ(StripGlobalGroupMark(groups::GlobalGroupEntry(QStringLiteral("Équipe"))),
              QStringLiteral("Équipe"));
}

TEST(ValueText, JoinsSeveralValuesAndShowsNothingForNoValue) {
    using directory::Variant;
    using directory::VariantList;
    // QString compares a null string equal to an empty one, so these two checks accept either.
    EXPECT_EQ(groups::ValueText(Variant()), QString());
    EXPECT_EQ(groups::ValueText(Variant::null()), QString());
    EXPECT_EQ(groups::ValueText(Variant("CN=A,DC=x")), QStringLiteral("CN=A,DC=x"));
    EXPECT_EQ(groups::ValueText(Variant(VariantList{Variant("CN=A,DC=x"), Variant("CN=B,DC=x")})),
              QStringLiteral("CN=A,DC=x; CN=B,DC=x"));
    EXPECT_EQ(groups::ValueText(Variant(int32_t(7))), QStringLiteral("7"));
}

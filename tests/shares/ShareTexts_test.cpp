/*
 * Checks two text helpers with tables of input and expected result: one takes a name from a path,
 * the other converts a user limit to and from the text shown for it.
 */
#include <gtest/gtest.h>

#include "shares/LastPathElement.h"
#include "shares/MaxUserCountText.h"

TEST(LastPathElement, TakesThePartAfterTheLastSeparatorAndKeepsRootsWhole) {
    const struct {
        const char* path;
        const char* element;
    } cases[] = {
        {"D:\\Sales\\Quotes", "Quotes"},
        {"/home/alice/projects", "projects"},
        {"D:\\mixed/style\\last", "last"},
        {"C:\\", "C:\\"},
        {"/", "/"},
        {"D:\\Sales\\", "D:\\Sales\\"},
        {"plain", "plain"},
        {"", ""},
        {"\\\\server\\share", "share"},
    };
    // A path that ends in a separator has nothing after it and comes back whole, whether it is a
    // root or a folder such as D:\Sales\.
    for (const auto& c : cases)
        EXPECT_EQ(shares::LastPathElement(QString::fromUtf8(c.path)), QString::fromUtf8(c.element))
            << c.path;
}

TEST(MaxUserCountText, UnlimitedIsWrittenAndReadInAnyCase) {
    EXPECT_EQ(shares::MaxUserCountText(-1), "Unlimited (-1)");
    EXPECT_EQ(shares::MaxUserCountText(0), "0");
    EXPECT_EQ(shares::MaxUserCountText(25), "25");
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"Unlimited (-1)", -1},
        {"  UNLIMITED (-1) ", -1},
        {"unlimited (-1)", -1},
        {"12", 12},
        {" 7 ", 7},
        {"-5", -5},
        {"0", 0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"Unlimited", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // No value means the text was not accepted: "Unlimited" lacks its "(-1)", and 99999999999
    // exceeds the 32-bit maximum of 2147483647.
    for (const auto& c : cases)
        EXPECT_EQ(shares::MaxUserCountFromText(QString::fromUtf8(c.text)), c.value) << c.text;
}

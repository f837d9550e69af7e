// The value formats of the Users window: password age, primary group and dates.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "users/UserText.h"
#include "users/frmUserExpires.h"

namespace {

struct AgeCase {
    int32_t seconds;
    const char* shown;
};

TEST(UserTextTest, PasswordAgeIsDaysWithFourDecimalsAndNoSeparator) {
    // The seconds are divided by 86400 and rounded to four decimals: 90061 / 86400 = 1.04237,
    // shown as 1.0424, while 1 second rounds to 0.0000. A negative age shows as zero, where plain
    // division would give -0.0010 for -90.
    const AgeCase cases[] = {
        {0, "0.0000 days"},
        {-90, "0.0000 days"},
        {1, "0.0000 days"},
        {43200, "0.5000 days"},
        {86400, "1.0000 days"},
        {90061, "1.0424 days"},
        {86400 * 12345, "12345.0000 days"},
    };
    for (const AgeCase& c : cases)
        EXPECT_EQ(users::passwordAgeText(c.seconds), QString::fromUtf8(c.shown)) << c.seconds;
}

TEST(UserTextTest, PasswordAgeUsesTheSystemDecimalSign) {
    // A default-constructed QLocale takes the current default, which is put back before the check,
    // so a failure cannot leave German formats to later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 43200 * 2001 seconds are 1000.5 days, enough for a thousands separator to appear if one were
    // used.
    const QString shown = users::passwordAgeText(43200 * 2001);
    QLocale::setDefault(saved);
    EXPECT_EQ(shown, QStringLiteral("1000,5000 days"));
}

TEST(UserTextTest, PrimaryGroupIsNumberBlankAndTrimmedLabelInBrackets) {
    EXPECT_EQ(users::primaryGroupText(513, QStringLiteral("Global/Users")),
              QStringLiteral("513 [Global/Users]"));
    EXPECT_EQ(users::primaryGroupText(1000, QStringLiteral("  Unknown ")),
              QStringLiteral("1000 [Unknown]"));
    // A negative number and a null label are still formatted, leaving the brackets empty.
    EXPECT_EQ(users::primaryGroupText(-1, QString()), QStringLiteral("-1 []"));
}

TEST(UserTextTest, DateLeavesOutMidnightAndShowsTheLongTimeOtherwise) {
    using directory::Variant;
    const QDateTime midnight(QDate(2026, 3, 14), QTime(0, 0));
    const QDateTime afternoon(QDate(2026, 3, 14), QTime(15, 4, 5));
    EXPECT_EQ(users::dateText(Variant::fromDateTime(midnight)), QStringLiteral("3/14/26"));
    EXPECT_EQ(users::dateText(Variant::fromDateTime(afternoon)),
              QStringLiteral("3/14/26 3:04:05 PM"));
    EXPECT_EQ(users::dateOrText(Variant(QStringLiteral("Set via Group Policy Editor"))),
              QStringLiteral("Set via Group Policy Editor"));
    // An empty value gives an empty text, not a default date.
    EXPECT_EQ(users::dateOrText(Variant()), QString());
}

struct DaysCase {
    const char* text;
    std::optional<int32_t> days;
};

TEST(UserTextTest, DayCountsAreWholeNumbersOfZeroOrMore) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The sign is judged before
    // rounding: -0.2 is refused although it would round to 0, while -0 equals zero and passes.
    const DaysCase cases[] = {
        {"0", 0},
        {"7", 7},
        {" 12 ", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"1.4", 1},
        {"-0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-3", std::nullopt},
        {"-0.2", std::nullopt},
        {"1e9", std::nullopt},
        {"inf", std::nullopt},
        {"5 days", std::nullopt},
    };
    for (const DaysCase& c : cases)
        EXPECT_EQ(frmUserExpires::daysFromText(QString::fromUtf8(c.text), 100000), c.days)
            << c.text;
}

}  // namespace

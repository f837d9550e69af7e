#include <gtest/gtest.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Variant.h"
#include "support/DateZones.h"
#include "support/ErrorNumber.h"

using directory::Variant;
using testsupport::errorNumber;
namespace err = directory::err;

TEST(Variant, TextConversions) {
    EXPECT_EQ(Variant().toText(), "");
    EXPECT_EQ(Variant(true).toText(), "True");
    EXPECT_EQ(Variant(int32_t(-42)).toText(), "-42");
    EXPECT_EQ(Variant(int64_t(1) << 40).toText(), "1099511627776");
    EXPECT_EQ(Variant("text").toText(), "text");
    EXPECT_EQ(errorNumber([] {
                  Variant(directory::VariantList{1, 2}).toText();
              }),
              err::VB_E_TYPE_MISMATCH);
    // Null refuses to become text, while an empty Variant gives "".
    EXPECT_EQ(errorNumber([] { Variant::null().toText(); }), err::VB_E_INVALID_USE_OF_NULL);
}

TEST(Variant, NullIsNotEmpty) {
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_FALSE(Variant::null().isEmpty());
    EXPECT_TRUE(Variant::null().isNull());
}

TEST(Variant, WholeNumbersRoundAndOverflow) {
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Variant(2.5).toInt32(), 2);
    EXPECT_EQ(Variant(3.5).toInt32(), 4);
    EXPECT_EQ(Variant("17").toInt32(), 17);
    // True is -1 as a number, not 1.
    EXPECT_EQ(Variant(true).toInt32(), -1);
    EXPECT_EQ(errorNumber([] { Variant(int64_t(1) << 33).toInt32(); }), err::VB_E_OVERFLOW);
    // 40000 exceeds the 16-bit maximum of 32767 and must fail, not wrap.
    EXPECT_EQ(errorNumber([] { Variant(40000).toInt16(); }), err::VB_E_OVERFLOW);
    EXPECT_EQ(errorNumber([] { Variant("abc").toInt32(); }), err::VB_E_TYPE_MISMATCH);
}

TEST(Variant, NonZeroIsTrue) {
    EXPECT_TRUE(Variant(7).toBool());
    EXPECT_FALSE(Variant(0).toBool());
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant().toBool());
}

TEST(Variant, DateSerials) {
    // Day 0 is 30 December 1899, so -1 is the day before.
    const QDateTime marker = Variant::dateTimeFromSerial(-1.0);
    EXPECT_EQ(marker.date(), QDate(1899, 12, 29));
    EXPECT_EQ(marker.time(), QTime(0, 0));
    const QDateTime dt(QDate(2026, 12, 22), QTime(18, 0), Qt::LocalTime);
    const double serial = Variant::serialFromDateTime(dt);
    // The fraction is the time of day: 0.75 of 24 hours is 18:00.
    EXPECT_DOUBLE_EQ(serial, 46378.75);
    EXPECT_EQ(Variant::dateTimeFromSerial(serial), dt);
    // For negative serials the fraction still counts forward from midnight, so .25 is 06:00 and
    // not 18:00.
    EXPECT_EQ(Variant::dateTimeFromSerial(-1.25).time(), QTime(6, 0));
}

// A serial is the wall clock of the zone it was read in: one instant is another serial in
// every zone, and the serial leads back to that instant, also next to a daylight-saving change.
TEST(Variant, DateSerialsAreTheWallClockOfTheDateZone) {
    struct Case {
        QDateTime instant;
        QTime wallClock[3];  // in UTC, Asia/Kolkata and America/New_York
        int dayShift[3];     // the wall clock's date minus the instant's date in UTC
    };
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    const Case cases[] = {
        {utc(12, 22, 18, 0), {QTime(18, 0), QTime(23, 30), QTime(13, 0)}, {0, 0, 0}},
        {utc(12, 22, 20, 0), {QTime(20, 0), QTime(1, 30), QTime(15, 0)}, {0, 1, 0}},
        {utc(12, 22, 2, 0), {QTime(2, 0), QTime(7, 30), QTime(21, 0)}, {0, 0, -1}},
        // Half an hour before and after New York moves its clocks forward at 2:00.
        {utc(3, 8, 6, 30), {QTime(6, 30), QTime(12, 0), QTime(1, 30)}, {0, 0, 0}},
        {utc(3, 8, 7, 30), {QTime(7, 30), QTime(13, 0), QTime(3, 30)}, {0, 0, 0}},
    };
    int z = 0;
    testsupport::inEveryDateZone([&](const QTimeZone&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.instant.toString(Qt::ISODate).toStdString());
            const double serial = Variant::serialFromDateTime(c.instant);
            const QDateTime read = Variant::dateTimeFromSerial(serial);
            EXPECT_EQ(read.date(), c.instant.date().addDays(c.dayShift[z]));
            EXPECT_EQ(read.time(), c.wallClock[z]);
            EXPECT_EQ(read.toUTC(), c.instant);
        }
        // The marker date and the serial scale do not depend on the zone.
        EXPECT_EQ(Variant::dateTimeFromSerial(-1.0).date(), QDate(1899, 12, 29));
        EXPECT_EQ(Variant::dateTimeFromSerial(46378.75).time(), QTime(18, 0));
        ++z;
    });
}

// A date typed without a zone is a wall clock of the date zone: the same serial everywhere,
// another instant in each zone.
TEST(Variant, DateTextsAreReadInTheDateZone) {
    struct Case {
        const char* text;
        double serial;
        QDateTime instant[3];  // in UTC, Asia/Kolkata and America/New_York
    };
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    const Case cases[] = {
        {"2026-03-14T15:00:00",
         46095.625,
         {utc(3, 14, 15, 0), utc(3, 14, 9, 30), utc(3, 14, 19, 0)}},
        // New York keeps winter time up to 2:00 on 8 March and summer time from then on.
        {"2026-03-08T01:30:00", 46089.0625, {utc(3, 8, 1, 30), utc(3, 7, 20, 0), utc(3, 8, 6, 30)}},
        {"2026-03-08T03:30:00",
         46089.145833333336,
         {utc(3, 8, 3, 30), utc(3, 7, 22, 0), utc(3, 8, 7, 30)}},
        {"2026-12-22T18:00:00",
         46378.75,
         {utc(12, 22, 18, 0), utc(12, 22, 12, 30), utc(12, 22, 23, 0)}},
    };
    int z = 0;
    testsupport::inEveryDateZone([&](const QTimeZone&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const Variant typed{QString::fromLatin1(c.text)};
            EXPECT_NEAR(typed.toDateSerial(), c.serial, 1e-9);
            EXPECT_EQ(typed.toDateTime().toUTC(), c.instant[z]);
        }
        ++z;
    });
}

TEST(Variant, ASerialIsRoundedToTheMillisecondBeforeItsDayIsTaken) {
    const struct {
        double serial;
        QDate date;
        QTime time;
    } cases[] = {
        {1.999999999, {1900, 1, 1}, {0, 0}},
        {1.9999999, {1899, 12, 31}, {23, 59, 59, 991}},
        {2.0000000001, {1900, 1, 1}, {0, 0}},
        {46023.0 - 1e-10, {2026, 1, 1}, {0, 0}},
        {46023.0 - 0.4 / 86400000, {2026, 1, 1}, {0, 0}},
        {46023.0 - 0.6 / 86400000, {2025, 12, 31}, {23, 59, 59, 999}},
        {46022.5, {2025, 12, 31}, {12, 0}},
        // Before the epoch the days count down and the time of day runs forward.
        {-1.999999999, {1899, 12, 28}, {0, 0}},
        {-1.25, {1899, 12, 29}, {6, 0}},
        {-0.5, {1899, 12, 30}, {12, 0}},
        {-0.0000000001, {1899, 12, 30}, {0, 0}},
    };
    // The serial is the wall clock of the date zone, whatever zone that is.
    testsupport::inEveryDateZone([&](const QTimeZone&) {
        for (const auto& c : cases) {
            const QDateTime dt = Variant::dateTimeFromSerial(c.serial);
            EXPECT_EQ(dt.date(), c.date) << c.serial;
            EXPECT_EQ(dt.time(), c.time) << c.serial;
        }
    });
    directory::ScopedDateZone kolkata(QTimeZone(QByteArrayLiteral("Asia/Kolkata")));
    EXPECT_EQ(Variant::dateTimeFromSerial(46023.0 - 1e-10).toUTC(),
              QDateTime(QDate(2025, 12, 31), QTime(18, 30), QTimeZone::utc()));
}

// The short date format writes two digits of the year; reading them back keeps the century a
// date of this era was written in.
TEST(Variant, TwoDigitYearsFallBetween1930And2029) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"3/14/26", {2026, 3, 14}}, {"1/1/00", {2000, 1, 1}},     {"12/31/29", {2029, 12, 31}},
        {"1/1/30", {1930, 1, 1}},   {"12/31/99", {1999, 12, 31}}, {"2026-03-14", {2026, 3, 14}},
    };
    for (const auto& c : cases) {
        const QDateTime read = Variant(QString::fromLatin1(c.text)).toDateTime();
        EXPECT_EQ(read.date(), c.date) << c.text;
    }
    const Variant written = Variant::fromDateTime(QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    EXPECT_EQ(Variant(written.toText()).toDateTime().date(), QDate(2026, 3, 14))
        << written.toText().toStdString();
}

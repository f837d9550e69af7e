/*
 * Fixes the conversion rules of Variant for text, whole numbers, truth values and dates.
 * Conversions that cannot succeed must raise a specific error number, which errorNumber extracts
 * from the call.
 */
#include <gtest/gtest.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Variant.h"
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

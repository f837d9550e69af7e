#include <gtest/gtest.h>

#include <ctime>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Variant.h"
#include "support/ErrorNumber.h"
#include "support/ScopedEnv.h"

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
    EXPECT_EQ(errorNumber([] { Variant::null().toText(); }), err::VB_E_INVALID_USE_OF_NULL);
}

TEST(Variant, NullIsNotEmpty) {
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_FALSE(Variant::null().isEmpty());
    EXPECT_TRUE(Variant::null().isNull());
}

TEST(Variant, WholeNumbersRoundAndOverflow) {
    EXPECT_EQ(Variant(2.5).toInt32(), 2);
    EXPECT_EQ(Variant(3.5).toInt32(), 4);
    EXPECT_EQ(Variant("17").toInt32(), 17);
    EXPECT_EQ(Variant(true).toInt32(), -1);
    EXPECT_EQ(errorNumber([] { Variant(int64_t(1) << 33).toInt32(); }), err::VB_E_OVERFLOW);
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
    const QDateTime marker = Variant::dateTimeFromSerial(-1.0);
    EXPECT_EQ(marker.date(), QDate(1899, 12, 29));
    EXPECT_EQ(marker.time(), QTime(0, 0));
    const QDateTime dt(QDate(2026, 12, 22), QTime(18, 0), Qt::LocalTime);
    const double serial = Variant::serialFromDateTime(dt);
    EXPECT_DOUBLE_EQ(serial, 46378.75);
    EXPECT_EQ(Variant::dateTimeFromSerial(serial), dt);
    EXPECT_EQ(Variant::dateTimeFromSerial(-1.25).time(), QTime(6, 0));
}

namespace {

// The process's local zone for one test, and UTC again after it.
class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) : m_env("TZ", zone) { tzset(); }
    ~ScopedZone() { tzset(); }

  private:
    testsupport::ScopedEnv m_env;
};

}  // namespace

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
    // The serial is the clock of the zone the program runs in, whatever zone that is.
    for (const char* zone : {"UTC", "Asia/Kathmandu", "America/St_Johns"}) {
        ScopedZone scoped(zone);
        for (const auto& c : cases) {
            const QDateTime dt = Variant::dateTimeFromSerial(c.serial);
            EXPECT_EQ(dt.date(), c.date) << zone << " " << c.serial;
            EXPECT_EQ(dt.time(), c.time) << zone << " " << c.serial;
        }
    }
    ScopedZone kathmandu("Asia/Kathmandu");
    EXPECT_EQ(Variant::dateTimeFromSerial(46023.0 - 1e-10).toUTC(),
              QDateTime(QDate(2025, 12, 31), QTime(18, 15), Qt::UTC));
}

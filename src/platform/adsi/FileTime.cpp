/*
 * Converts between tick counts and dates by way of whole milliseconds, shifting between the 1601
 * and 1970 epochs; the serial conversions build on the same two functions.
 */
#include "platform/adsi/FileTime.h"

#include <QTimeZone>

#include "directory/Variant.h"

namespace platform::adsi {

namespace {
// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDeltaMs = 11644473600000LL;
constexpr int64_t kTicksPerMs = 10000;
}  // namespace

int64_t fileTimeFromDateTime(const QDateTime& dt) {
    // The shift precedes scaling: 1970-01-01 is 0 ms and yields 116444736000000000 ticks.
    return (dt.toMSecsSinceEpoch() + kEpochDeltaMs) * kTicksPerMs;
}

QDateTime dateTimeFromFileTime(int64_t ft) {
    // Integer division drops any part below a millisecond: 19,999 ticks count as 1 ms.
    return QDateTime::fromMSecsSinceEpoch(ft / kTicksPerMs - kEpochDeltaMs, Qt::UTC);
}

std::optional<double> serialFromFileTime(int64_t ft) {
    if (ft <= 0 || ft == kFileTimeNever) return std::nullopt;
    return directory::Variant::serialFromDateTime(dateTimeFromFileTime(ft));
}

int64_t fileTimeFromSerial(double serial) {
    return fileTimeFromDateTime(directory::Variant::dateTimeFromSerial(serial));
}

int64_t fileTimeNow() {
    return fileTimeFromDateTime(QDateTime::currentDateTimeUtc());
}

}  // namespace platform::adsi

#pragma once
// Conversions between the large-integer times a domain controller keeps (100-nanosecond
// ticks since 1 January 1601, UTC) and automation dates, with the directory's markers for
// "never": 0 and the largest value stand for no time, and an account that does not expire is
// read and written as the automation date -1.0 (29 December 1899).
#include <QDateTime>
#include <cstdint>
#include <optional>

namespace platform::adsi {

constexpr int64_t kFileTimeNever = INT64_MAX;
constexpr double kNeverExpiresSerial = -1.0;

int64_t fileTimeFromDateTime(const QDateTime& dt);
QDateTime dateTimeFromFileTime(int64_t ft);
// nullopt for the "no time" markers (0, negative, the largest value).
std::optional<double> serialFromFileTime(int64_t ft);
int64_t fileTimeFromSerial(double serial);
int64_t fileTimeNow();

}  // namespace platform::adsi

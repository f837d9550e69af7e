#include "directory/DateZone.h"

#include <mutex>

namespace directory {

namespace {

std::mutex& zoneLock() {
    static std::mutex lock;
    return lock;
}

// Empty: the machine's own zone, followed as it is (TZ and the system's setting).
std::optional<QTimeZone>& zoneSlot() {
    static std::optional<QTimeZone> zone;
    return zone;
}

std::optional<QTimeZone> currentZone() {
    const std::lock_guard<std::mutex> hold(zoneLock());
    return zoneSlot();
}

}  // namespace

QDateTime inDateZone(const QDateTime& instant) {
    const std::optional<QTimeZone> zone = currentZone();
    return zone ? instant.toTimeZone(*zone) : instant.toLocalTime();
}

QDateTime atDateZone(QDate date, QTime time) {
    const std::optional<QTimeZone> zone = currentZone();
    return zone ? QDateTime(date, time, *zone) : QDateTime(date, time, Qt::LocalTime);
}

QDate todayInDateZone() {
    return inDateZone(QDateTime::currentDateTimeUtc()).date();
}

std::optional<QTimeZone> setDateZone(std::optional<QTimeZone> zone) {
    const std::lock_guard<std::mutex> hold(zoneLock());
    std::swap(zoneSlot(), zone);
    return zone;
}

}  // namespace directory

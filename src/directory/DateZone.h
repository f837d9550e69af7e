#pragma once
// The zone in which dates are read and shown. A date value is a serial of days in the local
// time of the machine that reads it, so every conversion between an instant and a serial, and
// "today", goes through here: the machine's own zone, or one that a test sets, so that the
// conversions can be checked in any zone without changing the process's environment.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace directory {

// The instant in the date zone.
QDateTime inDateZone(const QDateTime& instant);
// The wall-clock date and time in the date zone. A time that a daylight-saving change skips
// is moved forward by the change, as the zone's rules do.
QDateTime atDateZone(QDate date, QTime time);
// Today's date in the date zone.
QDate todayInDateZone();

// Sets the date zone; std::nullopt is the machine's own. Returns the zone set before. Set it
// while no other thread converts dates.
std::optional<QTimeZone> setDateZone(std::optional<QTimeZone> zone);

// Sets a date zone for its lifetime and puts the one before back.
class ScopedDateZone {
  public:
    explicit ScopedDateZone(const QTimeZone& zone) : m_previous(setDateZone(zone)) {}
    ~ScopedDateZone() { setDateZone(m_previous); }
    ScopedDateZone(const ScopedDateZone&) = delete;
    ScopedDateZone& operator=(const ScopedDateZone&) = delete;

  private:
    std::optional<QTimeZone> m_previous;
};

}  // namespace directory

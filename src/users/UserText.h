#pragma once
// How the Users window writes the values of a user record: dates in the system's short date
// and long time, the password age in days and the primary group with its label.
#include <QString>
#include <cstdint>

#include "directory/Variant.h"

namespace users {

// True when the value holds a date (not nothing, not a text).
bool holdsDate(const directory::Variant& value);

// The system's short date, a blank and its long time; midnight leaves the time out.
QString dateText(const directory::Variant& date);

// The text of a date-or-text value: a date as dateText, a text as it stands, nothing as "".
QString dateOrText(const directory::Variant& value);

// Seconds since the last change as days with four decimals and " days", e.g. "0.5000 days".
QString passwordAgeText(int32_t seconds);

// The identifier, a blank and the trimmed label in brackets, e.g. "513 [Global/Users]".
QString primaryGroupText(int32_t id, const QString& label);

}  // namespace users

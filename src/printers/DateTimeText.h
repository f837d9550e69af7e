#pragma once
// The text of a date-time the printer operations read (queue hours, job submission times).
#include <QString>

#include "directory/Variant.h"

namespace printers {

// The locale's date and time, leaving out the time at midnight and the date on the zero date,
// so that a queue's hours (a time of day on the zero date) read as times, midnight included.
// A value that is no date is converted as it stands; one that cannot be throws DirError.
QString DateTimeText(const directory::Variant& value);

}  // namespace printers

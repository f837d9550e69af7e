#include "printers/DateTimeText.h"

#include <QLocale>
#include <cmath>

namespace printers {

QString DateTimeText(const directory::Variant& value) {
    using directory::Variant;
    if (value.kind() != Variant::Kind::Date || std::trunc(value.toDateSerial()) != 0.0)
        return value.toText();
    // The general text would show the zero date itself for midnight.
    const QTime time = Variant::dateTimeFromSerial(value.toDateSerial()).time();
    return QLocale().toString(time, QStringLiteral("HH:mm:ss"));
}

}  // namespace printers

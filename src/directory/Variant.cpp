#include "directory/Variant.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "directory/DateZone.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

namespace {

const QDate kEpoch(1899, 12, 30);

// These helpers are noreturn, so a switch case may end in one without a return or break.
[[noreturn]] void mismatch() {
    throw DirError(err::VB_E_TYPE_MISMATCH);
}
[[noreturn]] void overflow() {
    throw DirError(err::VB_E_OVERFLOW);
}
[[noreturn]] void nullUse() {
    throw DirError(err::VB_E_INVALID_USE_OF_NULL);
}

double textToNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    double d = QLocale().toDouble(t, &ok);
    // Falls back to the C form, so "1.5" is read even where the locale writes a comma. Empty text
    // ends in a type mismatch, although an Empty value counts as 0.
    if (!ok) d = t.toDouble(&ok);
    if (!ok) {
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1.0;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0.0;
        mismatch();
    }
    return d;
}

// Round half to even, as the automation conversions to whole numbers do.
double bankersRound(double v) {
    // std::nearbyint follows the current floating-point rounding mode; under the default mode 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

template <typename T>
T toWhole(double v) {
    // NaN would pass both range tests below, so it is refused first.
    if (std::isnan(v)) overflow();
    const double r = bankersRound(v);
    // The limits apply after rounding: for int16_t, 32767.4 gives 32767, while 32767.5 rounds to
    // 32768 and overflows.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        overflow();
    return static_cast<T>(r);
}

QString dateText(double serial) {
    const QDateTime dt = Variant::dateTimeFromSerial(serial);
    const QLocale locale;
    const double whole = std::trunc(serial);
    // A billionth of a day is under a tenth of a millisecond, so rounding noise does not add a
    // time.
    const bool hasTime = std::abs(serial - whole) > 1e-9;
    // Day 0 with a time is shown as a time alone: 0.5 gives "12:00:00", whereas 0.0 gives the
    // date.
    if (whole == 0.0 && hasTime) return locale.toString(dt.time(), QStringLiteral("HH:mm:ss"));
    QString text = locale.toString(dt.date(), QLocale::ShortFormat);
    if (hasTime) text += QLatin1Char(' ') + locale.toString(dt.time(), QStringLiteral("HH:mm:ss"));
    return text;
}

// The short date format writes two digits of the year, and Qt reads them back as 19yy: a date
// of 2026 written as text would come back a century early. Two-digit years are read the way
// dates have long been typed here: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
QDate inTwoDigitYearWindow(const QDate& date) {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1String("yyyy")) || !date.isValid() || date.year() >= 1930)
        return date;
    return date.addYears(100);
}

}  // namespace

bool Variant::isNumeric() const {
    switch (kind()) {
        case Kind::Bool:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Double:
            return true;
        default:
            return false;
    }
}

QString Variant::toText() const {
    switch (kind()) {
        case Kind::Empty:
            return QString();
        case Kind::Null:
            nullUse();
        case Kind::Bool:
            return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Int16:
            return QString::number(std::get<int16_t>(m_value));
        case Kind::Int32:
            return QString::number(std::get<int32_t>(m_value));
        case Kind::Int64:
            return QString::number(std::get<int64_t>(m_value));
        case Kind::Double:
            // Fifteen digits hide binary noise: the sum of 0.1 and 0.2 reads as 0.3 with the
            // locale's decimal sign.
            return QLocale().toString(std::get<double>(m_value), 'g', 15);
        case Kind::Date:
            return dateText(std::get<DateValue>(m_value).serial);
        case Kind::Text:
            return std::get<QString>(m_value);
        case Kind::Bytes:
            return QString::fromUtf8(std::get<QByteArray>(m_value));
        case Kind::List:
        case Kind::Object:
            mismatch();
    }
    mismatch();
}

double Variant::toDouble() const {
    switch (kind()) {
        case Kind::Empty:
            return 0.0;
        case Kind::Null:
            nullUse();
        case Kind::Bool:
            // True is -1, so toInt32() of True is -1 as well.
            return std::get<bool>(m_value) ? -1.0 : 0.0;
        case Kind::Int16:
            return std::get<int16_t>(m_value);
        case Kind::Int32:
            return std::get<int32_t>(m_value);
        case Kind::Int64:
            return static_cast<double>(std::get<int64_t>(m_value));
        case Kind::Double:
            return std::get<double>(m_value);
        case Kind::Date:
            return std::get<DateValue>(m_value).serial;
        case Kind::Text:
            return textToNumber(std::get<QString>(m_value));
        default:
            mismatch();
    }
}

bool Variant::toBool() const {
    if (kind() == Kind::Int64) return std::get<int64_t>(m_value) != 0;
    return toDouble() != 0.0;
}

int16_t Variant::toInt16() const {
    return toWhole<int16_t>(toDouble());
}

int32_t Variant::toInt32() const {
    if (kind() == Kind::Int64) {
        const int64_t v = std::get<int64_t>(m_value);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            overflow();
        return static_cast<int32_t>(v);
    }
    return toWhole<int32_t>(toDouble());
}

int64_t Variant::toInt64() const {
    // A double holds 53 significant bits, so going through it would turn 9007199254740993 into
    // 9007199254740992.
    if (kind() == Kind::Int64) return std::get<int64_t>(m_value);
    return toWhole<int64_t>(toDouble());
}

double Variant::toDateSerial() const {
    if (kind() == Kind::Text) {
        const QString t = std::get<QString>(m_value).trimmed();
        QDateTime dt = QLocale().toDateTime(t, QLocale::ShortFormat);
        if (dt.isValid()) dt.setDate(inTwoDigitYearWindow(dt.date()));
        if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = inTwoDigitYearWindow(QLocale().toDate(t, QLocale::ShortFormat));
            if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid()) mismatch();
        // A text without a zone is a wall-clock time of the date zone.
        if (dt.timeSpec() == Qt::LocalTime) dt = atDateZone(dt.date(), dt.time());
        return serialFromDateTime(dt);
    }
    return toDouble();
}

QDateTime Variant::toDateTime() const {
    return dateTimeFromSerial(toDateSerial());
}

QByteArray Variant::toBytes() const {
    if (kind() == Kind::Bytes) return std::get<QByteArray>(m_value);
    if (kind() == Kind::Text) return std::get<QString>(m_value).toUtf8();
    mismatch();
}

// Empty gives no elements, but Null counts as a value and gives a list of one.
VariantList Variant::toList() const {
    if (kind() == Kind::List) return std::get<VariantList>(m_value);
    if (kind() == Kind::Empty) return {};
    return {*this};
}

ObjectPtr Variant::toObject() const {
    // A stored null pointer counts as no object.
    if (kind() == Kind::Object && std::get<ObjectPtr>(m_value)) return std::get<ObjectPtr>(m_value);
    throw DirError(err::VB_E_OBJECT_REQUIRED);
}

double Variant::serialFromDateTime(const QDateTime& dt) {
    const QDateTime local = inDateZone(dt);
    const qint64 days = kEpoch.daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}

QDateTime Variant::dateTimeFromSerial(double serial) {
    // Rounded to the millisecond before the day is split off: a time a hair before midnight
    // is the next day's midnight, not the start of its own day.
    constexpr qint64 kDay = 86400000;
    const qint64 msecs = std::llround(serial * double(kDay));
    // Before the epoch the day counts down and its time still runs forward (-1.25 is
    // 1899-12-29 06:00), so both parts are taken towards zero.
    const QDate date = kEpoch.addDays(msecs / kDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(std::abs(msecs % kDay)));
    return atDateZone(date, time);
}

}  // namespace directory

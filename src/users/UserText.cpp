#include "users/UserText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "core/Blanks.h"

namespace users {

namespace {
constexpr double kSecondsPerDay = 3600.0 * 24.0;

// The locale's long time form without its time-zone designator: account times are local
// times, and a zone name after every one of them only adds noise.
QString longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return format.trimmed();
}
}  // namespace

bool holdsDate(const directory::Variant& value) {
    return value.kind() == directory::Variant::Kind::Date;
}

QString dateText(const directory::Variant& date) {
    const QDateTime when = date.toDateTime();
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(when.time(), longTimeFormat(locale));
    return text;
}

QString dateOrText(const directory::Variant& value) {
    if (holdsDate(value)) return dateText(value);
    if (value.kind() == directory::Variant::Kind::Text) return value.toText();
    return QString();
}

QString passwordAgeText(int32_t seconds) {
    const double days = seconds >= 1 ? seconds / kSecondsPerDay : 0.0;
    // toString(.., 'f', 4) gives at least one integer digit and no group separators.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(days, 'f', 4) + QStringLiteral(" days");
}

QString primaryGroupText(int32_t id, const QString& label) {
    return QString::number(id) + QStringLiteral(" [") + core::trimBlanks(label) + QLatin1Char(']');
}

}  // namespace users

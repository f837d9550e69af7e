/*
 * Decides how a stored attribute value stands to the text or octets of a filter condition.
 * compareValue picks the comparison by the kind of the stored value and converts the asserted text
 * to that kind; a text that can't be converted gives Incomparable, not an error. Substring
 * conditions go through substringText and matchesPieces instead, and category names through
 * CategoryMatch, which compares full or short names. Nothing here keeps state between calls except
 * the names prepared in a CategoryMatch.
 */
#include "platform/ado/ValueMatch.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>

namespace platform::ado {

using directory::Variant;

namespace {

template <typename T>
Order orderOf(const T& a, const T& b) {
    if (a < b) return Order::Less;
    if (b < a) return Order::Greater;
    return Order::Equal;
}

// Text that is no whole number, or one beyond 64 bits, is Incomparable.
Order compareInteger(int64_t stored, const QString& text) {
    bool ok = false;
    const qlonglong asserted = text.trimmed().toLongLong(&ok);
    return ok ? orderOf<int64_t>(stored, asserted) : Order::Incomparable;
}

Order compareDouble(double stored, const QString& text) {
    bool ok = false;
    const double asserted = text.trimmed().toDouble(&ok);
    return ok ? orderOf(stored, asserted) : Order::Incomparable;
}

// Accepts just the words TRUE and FALSE in any case; "1" is Incomparable. As false sorts before
// true, a stored false is Less than "TRUE".
Order compareBool(bool stored, const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return orderOf(stored, true);
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return orderOf(stored, false);
    return Order::Incomparable;
}

// Generalized time, as "20240131235959.0Z": compared to the second.
Order compareDate(double storedSerial, const QString& text) {
    // The first 14 characters are the date and time down to the second; the fraction and zone
    // suffix are cut off before parsing.
    QDateTime when =
        QDateTime::fromString(text.trimmed().left(14), QStringLiteral("yyyyMMddHHmmss"));
    if (!when.isValid()) return Order::Incomparable;
    // The parsed value counts as local time until this call, which keeps the clock digits and
    // declares them UTC. Converting with toUTC instead would shift them by the local offset.
    when.setTimeZone(QTimeZone::utc());
    const QDateTime stored = Variant::dateTimeFromSerial(storedSerial).toUTC();
    return orderOf(stored.toSecsSinceEpoch(), when.toSecsSinceEpoch());
}

Order compareText(const QString& stored, const QString& text) {
    const int c = stored.compare(text, Qt::CaseInsensitive);
    return c < 0 ? Order::Less : (c > 0 ? Order::Greater : Order::Equal);
}

}  // namespace

Order compareValue(const Variant& stored, const AssertionValue& value) {
    switch (stored.kind()) {
        case Variant::Kind::Text:
            return compareText(stored.toText(), value.text);
        case Variant::Kind::Int16:
        case Variant::Kind::Int32:
        case Variant::Kind::Int64:
            return compareInteger(stored.toInt64(), value.text);
        case Variant::Kind::Double:
            return compareDouble(stored.toDouble(), value.text);
        case Variant::Kind::Bool:
            return compareBool(stored.toBool(), value.text);
        case Variant::Kind::Date:
            return compareDate(stored.toDateSerial(), value.text);
        case Variant::Kind::Bytes:
            // Octet strings compare with the octets of the condition, not with its text.
            return orderOf(stored.toBytes(), value.octets);
        default:
            return Order::Incomparable;
    }
}

std::optional<QString> substringText(const Variant& stored) {
    switch (stored.kind()) {
        case Variant::Kind::Text:
        case Variant::Kind::Int16:
        case Variant::Kind::Int32:
        case Variant::Kind::Int64:
            return stored.toText();
        default:
            return std::nullopt;
    }
}

// The pieces must occur in order and without overlap. For "abcabc" with initial "ab", any "c" and
// final "bc", end is 4 and pos starts at 2; "c" is found at 2 and ends at 3, within the limit, so
// the value matches.
bool matchesPieces(const QString& value, const QString& initial, const QStringList& any,
                   const QString& final) {
    if (!value.startsWith(initial, Qt::CaseInsensitive)) return false;
    const qsizetype end = value.size() - final.size();
    qsizetype pos = initial.size();
    // Keeps initial and final from sharing characters: "aba" doesn't match "ab*ba", since end is 1
    // and pos is 2.
    if (end < pos) return false;
    for (const QString& piece : any) {
        // Taking the leftmost hit leaves the most room for the pieces that follow.
        const qsizetype at = value.indexOf(piece, pos, Qt::CaseInsensitive);
        if (at < 0 || at + piece.size() > end) return false;
        pos = at + piece.size();
    }
    return value.endsWith(final, Qt::CaseInsensitive);
}

QStringView shortCategoryName(QStringView value) {
    const qsizetype eq = value.indexOf(u'=');
    if (eq < 0) return value.trimmed();
    qsizetype end = eq + 1;
    while (end < value.size() && value[end] != u',') {
        if (value[end] == u'\\') ++end;  // an escaped character, such as "\,"
        ++end;
    }
    // A backslash as the last character moves end one past the text, so it is capped here.
    return value.mid(eq + 1, std::min(end, value.size()) - eq - 1).trimmed();
}

CategoryMatch::CategoryMatch(const QString& asserted)
    : m_full(asserted),
      m_short(shortCategoryName(asserted).toString()),
      m_isDn(asserted.contains(u'=')) {}

bool CategoryMatch::matches(QStringView stored) const {
    if (stored.compare(m_full, Qt::CaseInsensitive) == 0) return true;
    // Two full names that differ are different categories even when their first components agree;
    // short names count only if at least one side is plain.
    if (m_isDn && stored.contains(u'=')) return false;
    return shortCategoryName(stored).compare(m_short, Qt::CaseInsensitive) == 0;
}

}  // namespace platform::ado

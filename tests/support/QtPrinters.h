/*
 * Provides PrintTo overloads that GoogleTest finds by argument-dependent lookup, which is why they
 * stand in the global namespace beside the Qt types.
 */
#pragma once
// Lets GoogleTest print Qt texts readably in failure messages; every test file gets it.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "{";
    // The separator goes before each entry but the first: a and b print as {"a", "b"}.
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << "}";
}

#include <QDate>
#include <QDateTime>

// An invalid date would turn into an empty string, so it gets a visible marker instead.
inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("<no date>"));
}
inline void PrintTo(const QDateTime& time, std::ostream* os) {
    *os << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString()
                           : std::string("<no time>"));
}

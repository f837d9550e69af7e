#pragma once
// What an automation value holds, with the conversions the program relies on:
// text fails for lists and objects and for null, a 32-bit integer fails on overflow,
// non-zero is True, null is not empty. Dates are automation serials (days since
// 30 December 1899), so -1.0 is 29 December 1899.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

namespace directory {

class IADs;
using ObjectPtr = std::shared_ptr<IADs>;
class Variant;
using VariantList = QList<Variant>;

struct NullValue {
    bool operator==(const NullValue&) const = default;
};
struct DateValue {
    double serial = 0.0;
    bool operator==(const DateValue&) const = default;
};

class Variant {
  public:
    enum class Kind {
        Empty,
        Null,
        Bool,
        Int16,
        Int32,
        Int64,
        Double,
        Date,
        Text,
        Bytes,
        List,
        Object
    };

    Variant() = default;
    Variant(bool v) : m_value(v) {}
    Variant(int16_t v) : m_value(v) {}
    Variant(int32_t v) : m_value(v) {}
    Variant(int64_t v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(DateValue v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(QString&& v) : m_value(std::move(v)) {}
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}
    Variant(const QByteArray& v) : m_value(v) {}
    Variant(const VariantList& v) : m_value(v) {}
    Variant(ObjectPtr v) : m_value(std::move(v)) {}

    static Variant null() { return Variant(NullValue{}); }
    static Variant date(double serial) { return Variant(DateValue{serial}); }
    static Variant fromDateTime(const QDateTime& dt) { return date(serialFromDateTime(dt)); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumeric() const;

    // Conversions; each throws DirError with the automation error number when it cannot.
    QString toText() const;  // Empty gives "", Bool "True"/"False", Date the system's form
    bool toBool() const;     // numbers: non-zero is True; texts "True"/"False" or numbers
    int16_t toInt16() const;
    int32_t toInt32() const;  // rounds half to even like the automation conversion
    int64_t toInt64() const;
    double toDouble() const;
    double toDateSerial() const;
    QDateTime toDateTime() const;  // the serial in the date zone (DateZone.h)
    QByteArray toBytes() const;
    VariantList toList() const;  // a single value gives a list of one
    ObjectPtr toObject() const;

    bool operator==(const Variant& other) const { return m_value == other.m_value; }

    // The text this value holds, without a copy; nullptr when it holds another kind.
    const QString* heldText() const { return std::get_if<QString>(&m_value); }
    // This value made a text and that text to write into: a text this value already holds
    // keeps its buffer, so that a row source filling the same cell row after row allocates
    // only when a text outgrows the one before.
    QString& textToFill() {
        if (kind() != Kind::Text) m_value = QString();
        return *std::get_if<QString>(&m_value);
    }

    static double serialFromDateTime(const QDateTime& dt);
    static QDateTime dateTimeFromSerial(double serial);

  private:
    explicit Variant(NullValue v) : m_value(v) {}
    using Storage = std::variant<std::monostate, NullValue, bool, int16_t, int32_t, int64_t, double,
                                 DateValue, QString, QByteArray, VariantList, ObjectPtr>;
    Storage m_value;
};

}  // namespace directory

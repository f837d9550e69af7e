// The filters that test one attribute: presence, comparisons, substrings and bit masks.
#include "platform/ado/Filter.h"
#include "platform/ado/ValueMatch.h"

namespace platform::ado {

using directory::Variant;

namespace {

// Case is ignored, so "OBJECTCLASS" in a command counts as "objectClass".
bool isNamed(const QString& attribute, const char* name) {
    return attribute.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isInteger(const Variant& v) {
    return v.kind() == Variant::Kind::Int16 || v.kind() == Variant::Kind::Int32 ||
           v.kind() == Variant::Kind::Int64;
}

// Accepts whatever value it is shown, so the result turns only on whether the entry has a value
// under that name.
class Presence : public Filter {
  public:
    // The parameter is moved from first, so m_name is built from m_attribute. This relies on
    // m_attribute being declared before m_name, here and in the classes below.
    explicit Presence(QString attribute) : m_attribute(std::move(attribute)), m_name(m_attribute) {}
    bool matches(const SearchEntry& entry) const override {
        return anyValue(entry.attributeByKey(m_name), [](const Variant&) { return true; });
    }
    QString ldapText() const override { return u'(' + m_attribute + QStringLiteral("=*)"); }

  private:
    QString m_attribute;
    AttributeName m_name;
};

// Compares stored values with one asserted value. Equality on objectCategory is a special case:
// stored text then goes to CategoryMatch, because a short name such as 'person' must match a
// category stored under its full name; other values go through compareValue.
class ValueComparison : public Filter {
  public:
    ValueComparison(QString attribute, Comparison how, AssertionValue value)
        : m_attribute(std::move(attribute)),
          m_name(m_attribute),
          m_how(how),
          m_value(std::move(value)),
          m_byCategory(how == Comparison::Equal && isNamed(m_attribute, "objectCategory")),
          m_category(m_value.text) {}

    bool matches(const SearchEntry& entry) const override {
        return anyValue(entry.attributeByKey(m_name),
                        [this](const Variant& stored) { return holdsFor(stored); });
    }

    QString ldapText() const override {
        const char* op = m_how == Comparison::Equal            ? "="
                         : m_how == Comparison::GreaterOrEqual ? ">="
                                                               : "<=";
        // The octets have the command's escapes already resolved, so they are escaped again here:
        // a value a*b on cn gives (cn=a\2ab).
        return u'(' + m_attribute + QLatin1String(op) + ldapFilterValue(m_value.octets) + u')';
    }

    void narrow(SearchHint& hint) const override {
        // Only equality fixes the value a match must carry; >= and <= leave a range, which the
        // hint's single value cannot express.
        if (m_how != Comparison::Equal) return;
        if (m_byCategory) hint.objectCategory = m_category.shortName();
        if (isNamed(m_attribute, "objectClass")) hint.objectClass = m_value.text;
    }

    // A plain category such as 'person' matches every object whose category has that short
    // name, which is what a store that selects on the short name guarantees; a full name
    // must still be compared.
    bool heldBy(const SearchHint& guaranteed) const override {
        // An empty guaranteed category means the store promised nothing, so the answer is false
        // and matchesGiven tests the object in full.
        return m_byCategory && !m_category.isFullName() && !guaranteed.objectCategory.isEmpty() &&
               guaranteed.objectCategory.compare(m_category.shortName(), Qt::CaseInsensitive) == 0;
    }

  private:
    bool holdsFor(const Variant& stored) const {
        if (m_byCategory && stored.kind() == Variant::Kind::Text)
            return m_category.matches(stored.toText());
        // The order is that of the stored value relative to the asserted one. Less satisfies only
        // <=, Greater only >=, and Equal all three; a result that is none of these fails every
        // comparison.
        const Order order = compareValue(stored, m_value);
        switch (m_how) {
            case Comparison::Equal:
                return order == Order::Equal;
            case Comparison::GreaterOrEqual:
                return order == Order::Equal || order == Order::Greater;
            case Comparison::LessOrEqual:
                return order == Order::Equal || order == Order::Less;
        }
        return false;
    }

    QString m_attribute;
    AttributeName m_name;
    Comparison m_how;
    AssertionValue m_value;
    bool m_byCategory;
    CategoryMatch m_category;
};

class Substrings : public Filter {
  public:
    Substrings(QString attribute, QString initial, QStringList any, QString final)
        : m_attribute(std::move(attribute)),
          m_name(m_attribute),
          m_initial(std::move(initial)),
          m_any(std::move(any)),
          m_final(std::move(final)) {}

    bool matches(const SearchEntry& entry) const override {
        return anyValue(entry.attributeByKey(m_name), [this](const Variant& stored) {
            // A value for which substringText returns nothing cannot match, whatever the pieces
            // are.
            const auto text = substringText(stored);
            return text && matchesPieces(*text, m_initial, m_any, m_final);
        });
    }
    QString ldapText() const override {
        // A star follows the initial piece and each middle piece, but not the final one. On cn,
        // initial "Jo", middle "a" and final "n" give (cn=Jo*a*n); with both ends empty and middle
        // "adm" the result is (cn=*adm*).
        QString text = u'(' + m_attribute + u'=' + ldapFilterValue(m_initial.toUtf8()) + u'*';
        for (const QString& piece : m_any) text += ldapFilterValue(piece.toUtf8()) + u'*';
        return text + ldapFilterValue(m_final.toUtf8()) + u')';
    }

  private:
    QString m_attribute;
    AttributeName m_name;
    QString m_initial;
    QStringList m_any;
    QString m_final;
};

class Bitwise : public Filter {
  public:
    Bitwise(QString attribute, BitRule rule, uint64_t mask)
        : m_attribute(std::move(attribute)), m_name(m_attribute), m_rule(rule), m_mask(mask) {}

    bool matches(const SearchEntry& entry) const override {
        return anyValue(entry.attributeByKey(m_name), [this](const Variant& stored) {
            // Text that looks like a number is not converted; only the integer kinds can match.
            if (!isInteger(stored)) return false;
            // The cast keeps the two's complement bits of negative numbers: -2147483646 becomes
            // 0xFFFFFFFF80000002, so mask 2147483648 still finds its bit.
            const auto bits = static_cast<uint64_t>(stored.toInt64());
            // With mask 6 and a stored 2, AllBits fails because 2 is not 6, while AnyBit holds. A
            // zero mask makes AllBits true for every integer and AnyBit false.
            return m_rule == BitRule::AllBits ? (bits & m_mask) == m_mask : (bits & m_mask) != 0;
        });
    }
    QString ldapText() const override {
        // These object identifiers are the directory's bitwise AND and OR matching rules; the mask
        // follows in decimal.
        const char* rule =
            m_rule == BitRule::AllBits ? ":1.2.840.113556.1.4.803:=" : ":1.2.840.113556.1.4.804:=";
        return u'(' + m_attribute + QLatin1String(rule) + QString::number(m_mask) + u')';
    }

  private:
    QString m_attribute;
    AttributeName m_name;
    BitRule m_rule;
    uint64_t m_mask;
};

}  // namespace

// Works octet by octet, turning each into one Latin-1 character or a three-character escape, so
// '*' becomes \2a and a zero byte \00.
QString ldapFilterValue(const QByteArray& octets) {
    QString out;
    for (char c : octets) {
        // The unsigned value matters: where char is signed, a UTF-8 byte such as 0xC3 would be
        // negative, fall below 0x20 and be escaped as a control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '*' || c == '(' || c == ')' || c == '\\')
            out += QStringLiteral("\\%1").arg(byte, 2, 16, QLatin1Char('0'));
        else
            out += QChar::fromLatin1(c);
    }
    // Multi-byte UTF-8 sequences pass through unchanged: read them back as text.
    return QString::fromUtf8(out.toLatin1());
}

// The factories return the Filter interface, which keeps the concrete classes private to this
// namespace.
FilterPtr presence(const QString& attribute) {
    return std::make_unique<Presence>(attribute);
}

FilterPtr comparison(const QString& attribute, Comparison how, const AssertionValue& value) {
    return std::make_unique<ValueComparison>(attribute, how, value);
}

FilterPtr substrings(const QString& attribute, const QString& initial, const QStringList& any,
                     const QString& final) {
    return std::make_unique<Substrings>(attribute, initial, any, final);
}

FilterPtr bitwise(const QString& attribute, BitRule rule, uint64_t mask) {
    return std::make_unique<Bitwise>(attribute, rule, mask);
}

}  // namespace platform::ado

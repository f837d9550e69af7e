#pragma once
// How a stored attribute value compares with the value of a filter condition: texts
// without regard to case, numbers, truth values, dates and octet strings by their kind.
#include <QString>
#include <QStringList>
#include <optional>

#include "directory/Variant.h"
#include "platform/ado/Filter.h"

namespace platform::ado {

enum class Order { Less, Equal, Greater, Incomparable };

// stored is a single value (not a list).
Order compareValue(const directory::Variant& stored, const AssertionValue& value);

// True when any value of the attribute (each element of a list, or the one value)
// satisfies test; an absent or null attribute has no values.
template <typename Test>
bool anyValue(const std::optional<directory::Variant>& attribute, const Test& test) {
    const auto usable = [](const directory::Variant& v) {
        return !v.isNull() && !v.isEmpty() && v.kind() != directory::Variant::Kind::List;
    };
    if (!attribute) return false;
    if (attribute->kind() != directory::Variant::Kind::List)
        return usable(*attribute) && test(*attribute);
    for (const directory::Variant& v : attribute->toList()) {
        if (usable(v) && test(v)) return true;
    }
    return false;
}

// The value as text for substring matching: texts and numbers; nullopt for the others.
std::optional<QString> substringText(const directory::Variant& stored);

bool matchesPieces(const QString& value, const QString& initial, const QStringList& any,
                   const QString& final);

// "Person" for "CN=Person,CN=Schema,..." (the value of the first RDN); a plain value itself.
QStringView shortCategoryName(QStringView value);

// A category asked for by a filter, prepared once for comparing with many stored values.
class CategoryMatch {
  public:
    explicit CategoryMatch(const QString& asserted);
    // Equal full names match; a plain name on either side stands for its short name.
    bool matches(QStringView stored) const;
    QString shortName() const { return m_short; }
    // Asserted as a distinguished name ("CN=Person,CN=Schema,...") rather than a plain name.
    bool isFullName() const { return m_isDn; }

  private:
    QString m_full;
    QString m_short;
    bool m_isDn;
};

}  // namespace platform::ado

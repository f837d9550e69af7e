#pragma once
// Escaping for names that go into distinguished names, so that a comma, plus sign, quote or
// similar character in a typed name stays part of the value instead of starting a new one.
#include <QString>

namespace ldapnames {

// The value escaped for use after "CN=" in a relative distinguished name.
QString escapeRdnValue(const QString& value);

}  // namespace ldapnames

#pragma once
// Escaping for values that go into distinguished names, shared by the program and the
// directory it talks to, so that a comma, plus sign, quote, NUL or similar character in a
// typed name stays part of the value instead of starting a new one.
#include <QString>

namespace directory {

// The value escaped for use after "CN=" (or any type) in a relative distinguished name.
QString escapeRdnValue(const QString& value);
// The same appended to out: names and their keys are written a component at a time.
void appendEscapedRdnValue(QString& out, QStringView value);

}  // namespace directory

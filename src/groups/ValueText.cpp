/*
 * Turns a directory value into text by its kind, calling itself for the elements of a list.
 */
#include "groups/ValueText.h"

#include <QStringList>

namespace groups {

QString ValueText(const directory::Variant& value) {
    using Kind = directory::Variant::Kind;
    switch (value.kind()) {
        case Kind::Empty:
        case Kind::Null:
            return QString();
        case Kind::List: {
            QStringList parts;
            for (const directory::Variant& element : value.toList())
                parts.append(ValueText(element));
            // An empty element keeps its place: "a", null and "b" give "a; ; b".
            return parts.join(QStringLiteral("; "));
        }
        default:
            return value.toText();
    }
}

}  // namespace groups

/*
 * Escapes a name in one pass, writing a backslash before characters that distinguished names
 * reserve.
 */
#include "users/LdapNames.h"

namespace ldapnames {

QString escapeRdnValue(const QString& value) {
    static const QString kSpecial = QStringLiteral(",+\"\\<>;=/");
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool leading = i == 0 && (c == u' ' || c == u'#');
        const bool trailing = i == value.size() - 1 && c == u' ';
        if (c == QChar(0)) {
            escaped.append(QStringLiteral("\\00"));
            continue;
        }
        if (kSpecial.contains(c) || leading || trailing) escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

}  // namespace ldapnames

#include "directory/DnEscape.h"

namespace directory {

QString escapeRdnValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size() + 8);
    appendEscapedRdnValue(escaped, value);
    return escaped;
}

void appendEscapedRdnValue(QString& out, QStringView value) {
    static const QString kSpecial = QStringLiteral(",+\"\\<>;=/");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool leading = i == 0 && (c == u' ' || c == u'#');
        const bool trailing = i == value.size() - 1 && c == u' ';
        // A NUL cannot stand in the text of a name: it is written as its hex pair.
        if (c == QChar(0)) {
            out.append(QStringLiteral("\\00"));
            continue;
        }
        if (kSpecial.contains(c) || leading || trailing) out.append(u'\\');
        out.append(c);
    }
}

}  // namespace directory

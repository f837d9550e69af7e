// The LDAP form of a command text: "<" base ">;" filter ";" attribute list [";" scope].
#include "platform/ado/LdapFilterParser.h"
#include "platform/ado/QueryErrors.h"
#include "platform/ado/SearchCommand.h"

namespace platform::ado {

namespace {

// The end of the part that starts at from: the next ';' outside parentheses, or the end.
// Backslashes escape the next character in paths and filters alike.
qsizetype partEnd(const QString& text, qsizetype from) {
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth > 0) --depth;
        } else if (c == u';' && depth == 0) {
            return i;
        }
    }
    return text.size();
}

qsizetype baseEnd(const QString& text) {
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == u'>') {
            return i;
        }
    }
    throw errorsInCommand(QStringLiteral("The search base has no closing '>'."));
}

Scope parseScope(const QString& written) {
    const QString scope = written.trimmed();
    if (scope.isEmpty() || scope.compare(QLatin1String("subtree"), Qt::CaseInsensitive) == 0)
        return Scope::Subtree;
    if (scope.compare(QLatin1String("onelevel"), Qt::CaseInsensitive) == 0) return Scope::OneLevel;
    if (scope.compare(QLatin1String("base"), Qt::CaseInsensitive) == 0) return Scope::Base;
    throw errorsInCommand(QStringLiteral("The scope must be base, onelevel or subtree."));
}

}  // namespace

SearchCommand parseLdapCommand(const QString& text) {
    const qsizetype close = baseEnd(text);
    SearchCommand command;
    command.base = text.mid(1, close - 1).trimmed();
    if (command.base.isEmpty()) throw errorsInCommand(QStringLiteral("The search base is empty."));

    const qsizetype afterBase = close + 1;
    if (afterBase >= text.size() || text[afterBase] != u';')
        throw errorsInCommand(QStringLiteral("Expected ';' after the search base."));
    qsizetype filterEnd = partEnd(text, afterBase + 1);
    // Unbalanced parentheses: end the filter at the next ';' so that it is the filter that
    // is refused.
    if (filterEnd >= text.size()) filterEnd = text.indexOf(u';', afterBase + 1);
    if (filterEnd < 0) filterEnd = text.size();
    if (filterEnd >= text.size())
        throw errorsInCommand(QStringLiteral("The command names no attributes."));
    const qsizetype listEnd = partEnd(text, filterEnd + 1);
    const QString scope = listEnd < text.size() ? text.mid(listEnd + 1) : QString();
    if (scope.contains(u';'))
        throw errorsInCommand(QStringLiteral("Unexpected text after the scope."));

    command.filter = parseLdapFilter(text.mid(afterBase + 1, filterEnd - afterBase - 1));
    command.attributes = parseAttributeList(text.mid(filterEnd + 1, listEnd - filterEnd - 1));
    command.scope = parseScope(scope);
    return command;
}

}  // namespace platform::ado

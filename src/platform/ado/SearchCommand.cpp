/*
 * Chooses the parser for a command text by how it begins, and reads the attribute list of the LDAP
 * form.
 */
#include "platform/ado/SearchCommand.h"

#include "platform/ado/AttributeNames.h"
#include "platform/ado/QueryErrors.h"

namespace platform::ado {

SearchCommand parseCommand(const QString& text) {
    const QString command = text.trimmed();
    // Trimming first puts '<' at index 0, where parseLdapCommand takes it for granted.
    if (command.startsWith(u'<')) return parseLdapCommand(command);
    if (command.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return parseSqlCommand(command);
    throw errorsInCommand(QStringLiteral(
        "A command is either <base>;filter;attributes;scope or a SELECT statement."));
}

QStringList parseAttributeList(const QString& list) {
    if (list.trimmed() == QLatin1String("*")) return {QStringLiteral("ADsPath")};
    QStringList names;
    // The split keeps empty pieces, so a doubled or trailing comma reaches the name check instead
    // of being dropped.
    for (const QString& written : list.split(u',')) {
        const QString name = written.trimmed();
        if (!isAttributeName(name))
            throw errorsInCommand(
                QStringLiteral("'%1' is not an attribute name.").arg(excerpt(name)));
        names.append(name);
    }
    return names;
}

}  // namespace platform::ado

#pragma once
// A command text read into what the search needs: where to start, how deep to go, which
// objects to take and which of their attributes to answer, in the order and spelling written.
#include <QString>
#include <QStringList>

#include "platform/ado/Filter.h"
#include "platform/ado/SearchBackend.h"

namespace platform::ado {

struct SearchCommand {
    QString base;
    Scope scope = Scope::Subtree;
    FilterPtr filter;
    QStringList attributes;
};

// Either form: "<base>;filter;attributes[;scope]" or "SELECT ... FROM 'base' [WHERE ...]".
// Throws DirError: DB_E_ERRORSINCOMMAND for a command that does not parse,
// E_ADS_INVALID_FILTER for a filter of the first form that does not.
SearchCommand parseCommand(const QString& text);
SearchCommand parseLdapCommand(const QString& text);
SearchCommand parseSqlCommand(const QString& text);

// "a, b ,c" as written; "*" alone stands for the one attribute every object answers, ADsPath.
QStringList parseAttributeList(const QString& list);

}  // namespace platform::ado

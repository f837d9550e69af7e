#pragma once
// The two failures a command text can give: a filter that does not parse, and a command
// that does not parse. Each carries the standard description followed by what was wrong.
#include <QString>

#include "directory/DirError.h"

namespace platform::ado {

directory::DirError invalidFilter(const QString& detail);
directory::DirError errorsInCommand(const QString& detail);
// text as it may stand in a description: at most a few dozen characters.
QString excerpt(const QString& text);

}  // namespace platform::ado

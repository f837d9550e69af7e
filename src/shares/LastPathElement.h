#pragma once
// The last element of a folder path, which the Add Share dialog proposes as the share's name
// and description.
#include <QString>

namespace shares {

// The part after the last "\" or "/" when that separator is not the last character;
// otherwise the whole text, so that a root such as "C:\" or "/" comes back whole.
QString LastPathElement(const QString& xi_strPath);

}  // namespace shares

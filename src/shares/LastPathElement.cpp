#include "shares/LastPathElement.h"

#include <algorithm>

namespace shares {

QString LastPathElement(const QString& xi_strPath) {
    // Folders of this machine are written with "/", those of the network's servers with "\".
    const qsizetype last = std::max(xi_strPath.lastIndexOf(u'\\'), xi_strPath.lastIndexOf(u'/'));
    if (last < 0 || last == xi_strPath.size() - 1) return xi_strPath;
    return xi_strPath.mid(last + 1);
}

}  // namespace shares

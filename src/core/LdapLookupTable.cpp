/*
 * Looks a path up by scanning the rows in order, so the cost of a lookup grows with the list.
 */
#include "core/LdapLookupTable.h"

namespace core {

QString LdapLookupTable::lookUp(const QString& fullPath, Column column) const {
    if (!fullPath.contains(QLatin1String("LDAP://"), Qt::CaseInsensitive)) return fullPath;
    for (const Row& r : m_rows) {
        if (r[ADsPath].compare(fullPath, Qt::CaseInsensitive) == 0) return r[column];
    }
    return {};
}

}  // namespace core

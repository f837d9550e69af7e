/*
 * Answers look-ups by comparing each row's ADsPath in turn, ignoring case.
 */
#include "users/LdapUserTable.h"

QString LdapUserTable::lookUp(const QString& path, Column column) const {
    for (const Row& row : m_rows) {
        if (row.cells[AdsPath].compare(path, Qt::CaseInsensitive) == 0) {
            return row.cells[column];
        }
    }
    return QString();
}

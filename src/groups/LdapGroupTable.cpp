/*
 * Looks a group up by its directory path, ignoring case, and returns one chosen column; the first
 * matching row wins, and an unknown path gives an empty text, just as an empty column does.
 */
#include "groups/LdapGroupTable.h"

QString LdapGroupTable::find(const QString& path, Column column) const {
    for (const Row& row : m_rows) {
        if (row.adsPath.compare(path, Qt::CaseInsensitive) != 0) continue;
        switch (column) {
            case Column::SamAccountName:
                return row.samAccountName;
            case Column::ADsPath:
                return row.adsPath;
            case Column::CommonName:
                return row.commonName;
            case Column::Description:
                return row.description;
        }
    }
    return QString();
}

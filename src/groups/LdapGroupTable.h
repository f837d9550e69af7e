#pragma once
// The groups the last directory query found, one row each in the order of the query, so that a
// listed ADsPath can be turned back into an account name, common name or description without
// asking the directory again.
#include <QString>
#include <utility>
#include <vector>

class LdapGroupTable {
  public:
    enum class Column { SamAccountName, ADsPath, CommonName, Description };

    struct Row {
        QString samAccountName;
        QString adsPath;
        QString commonName;
        QString description;
    };

    void clear() { m_rows.clear(); }
    void append(Row row) { m_rows.push_back(std::move(row)); }
    bool isEmpty() const { return m_rows.empty(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The column of the first row whose ADsPath equals path (any case); empty text when none.
    QString find(const QString& path, Column column) const;

  private:
    std::vector<Row> m_rows;
};

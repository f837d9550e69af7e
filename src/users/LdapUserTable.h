#pragma once
// The users that the last directory query listed, in query order: account name, ADsPath,
// common name and description per row, so that a list entry (an ADsPath) can be turned back
// into those texts. Look-ups walk the rows in order and the first matching row wins.
#include <QString>
#include <vector>

class LdapUserTable {
  public:
    enum Column { SamAccountName, AdsPath, Name, Description };
    struct Row {
        QString cells[4];
    };

    void clear() { m_rows.clear(); }
    void append(Row row) { m_rows.push_back(std::move(row)); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The cell of the first row whose ADsPath equals path (any case); "" for none.
    QString lookUp(const QString& path, Column column) const;

  private:
    std::vector<Row> m_rows;
};

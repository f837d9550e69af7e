#pragma once
// The computers the last LDAP listing found, in query order: account name, ADsPath, common
// name and description per row, looked up by ADsPath without regard to case.
#include <QString>
#include <array>
#include <vector>

class LdapComputerTable {
  public:
    enum Column { SamAccountName = 0, ADsPath = 1, CommonName = 2, Description = 3 };
    using Row = std::array<QString, 4>;

    void clear() { m_rows.clear(); }
    void addRow(const Row& row) { m_rows.push_back(row); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int index) const { return m_rows[index]; }

    // The column of the first row whose ADsPath is fullPath. A path that is not an LDAP
    // path comes back unchanged; an unknown one gives the empty text.
    QString lookUp(const QString& fullPath, Column column) const;

  private:
    std::vector<Row> m_rows;
};

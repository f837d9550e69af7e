#pragma once
// The accounts (users, groups or computers) that the last directory query listed, in query
// order, so that a listed ADsPath can be turned back into its account name, common name or
// description without asking the directory again.
#include <QString>
#include <array>
#include <vector>

namespace core {

class LdapLookupTable {
  public:
    enum Column { SamAccountName = 0, ADsPath = 1, CommonName = 2, Description = 3 };
    using Row = std::array<QString, 4>;

    void clear() { m_rows.clear(); }
    void append(Row row) { m_rows.push_back(std::move(row)); }
    bool isEmpty() const { return m_rows.empty(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int index) const { return m_rows[index]; }

    // The column of the first row whose ADsPath is fullPath, in any letter case; the empty
    // text when none is. A text that is no LDAP path is a WinNT name: it comes back as it is.
    QString lookUp(const QString& fullPath, Column column) const;

  private:
    std::vector<Row> m_rows;
};

}  // namespace core

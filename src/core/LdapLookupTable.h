#pragma once
// The accounts (users, groups or computers) that the last directory query listed, in query
// order, so that a listed ADsPath can be turned back into its account name, common name or
// description without asking the directory again. A query may list a million accounts: the
// texts are kept as UTF-8, one row after another in a few large blocks.
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace core {

class LdapLookupTable {
  public:
    enum Column { SamAccountName = 0, ADsPath = 1, CommonName = 2, Description = 3 };
    using Row = std::array<QString, 4>;

    void clear();
    void append(const Row& row);
    // The same row by its texts in place (column by column, as Row orders them).
    void appendViews(const std::array<QStringView, 4>& row);
    bool isEmpty() const { return m_rows.empty(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    Row row(int index) const;

    // The column of the first row whose ADsPath is fullPath, in any letter case; the empty
    // text when none is. A text that is no LDAP path is a WinNT name: it comes back as it is.
    QString lookUp(const QString& fullPath, Column column) const;

  private:
    // Where a row starts. There a byte says whether its ADsPath is ASCII, the sizes of its
    // columns follow (seven bits a byte, the last byte of each without the eighth) and then
    // the columns' texts: a row of short texts takes a few bytes besides them.
    struct Stored {
        uint32_t block;
        uint32_t offset;
    };
    struct Cells {
        bool asciiPath;
        std::array<std::string_view, 4> texts;
    };
    Cells cells(const Stored& row) const;
    std::string_view cell(const Stored& row, Column column) const;
    QString text(const Stored& row, Column column) const;
    char* room(size_t bytes, Stored& row);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_capacity = 0;
    std::vector<Stored> m_rows;
};

}  // namespace core

#include "core/LdapLookupTable.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace core {

namespace {

constexpr size_t kBlockBytes = size_t(1) << 16;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool sameAsciiWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

void LdapLookupTable::clear() {
    m_blocks.clear();
    m_rows.clear();
    m_used = m_capacity = 0;
}

char* LdapLookupTable::room(size_t bytes, Stored& row) {
    if (m_blocks.empty() || m_capacity - m_used < bytes) {
        m_capacity = std::max(kBlockBytes, bytes);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_capacity));
        m_used = 0;
    }
    row.block = uint32_t(m_blocks.size() - 1);
    row.offset = uint32_t(m_used);
    m_used += bytes;
    return m_blocks.back().get() + row.offset;
}

// Texts of a directory are mostly ASCII, whose UTF-8 is one byte a unit: those are narrowed
// straight into the table, the others go through an encoded copy.
void LdapLookupTable::append(const Row& row) {
    std::array<QByteArray, 4> encoded;
    std::array<bool, 4> ascii{};
    size_t bytes = 0;
    Stored stored{};
    for (size_t c = 0; c < row.size(); ++c) {
        const QString& text = row[c];
        ascii[c] =
            std::all_of(text.begin(), text.end(), [](QChar u) { return u.unicode() < 0x80; });
        if (!ascii[c]) encoded[c] = text.toUtf8();
        stored.sizes[c] = uint32_t(ascii[c] ? text.size() : encoded[c].size());
        bytes += stored.sizes[c];
    }
    char* at = room(bytes, stored);
    for (size_t c = 0; c < row.size(); ++c) {
        if (ascii[c]) {
            for (QChar u : row[c]) *at++ = char(u.unicode());
        } else {
            std::memcpy(at, encoded[c].constData(), size_t(encoded[c].size()));
            at += encoded[c].size();
        }
    }
    stored.asciiPath = ascii[ADsPath];
    m_rows.push_back(stored);
}

std::string_view LdapLookupTable::cell(const Stored& row, Column column) const {
    size_t offset = row.offset;
    for (int c = 0; c < column; ++c) offset += row.sizes[size_t(c)];
    return {m_blocks[row.block].get() + offset, row.sizes[size_t(column)]};
}

QString LdapLookupTable::text(const Stored& row, Column column) const {
    const std::string_view t = cell(row, column);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

LdapLookupTable::Row LdapLookupTable::row(int index) const {
    const Stored& r = m_rows[size_t(index)];
    return {text(r, SamAccountName), text(r, ADsPath), text(r, CommonName), text(r, Description)};
}

// Paths are mostly ASCII on both sides and compared as bytes; a path beyond ASCII on either
// side compares as QString compares without case, which folds some letters onto ASCII ones.
QString LdapLookupTable::lookUp(const QString& fullPath, Column column) const {
    if (!fullPath.contains(QLatin1String("LDAP://"), Qt::CaseInsensitive)) return fullPath;
    const QByteArray wanted = fullPath.toUtf8();
    const std::string_view wantedView(wanted.constData(), size_t(wanted.size()));
    const bool wantedAscii = isAscii(wantedView);
    for (const Stored& r : m_rows) {
        const bool same = wantedAscii && r.asciiPath
                              ? sameAsciiWithoutCase(cell(r, ADsPath), wantedView)
                              : text(r, ADsPath).compare(fullPath, Qt::CaseInsensitive) == 0;
        if (same) return text(r, column);
    }
    return {};
}

}  // namespace core

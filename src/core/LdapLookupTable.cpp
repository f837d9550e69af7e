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

size_t sizeBytes(size_t size) {
    size_t bytes = 1;
    for (; size >= 0x80; size >>= 7) ++bytes;
    return bytes;
}

char* writeSize(char* at, size_t size) {
    for (; size >= 0x80; size >>= 7) *at++ = char(0x80 | (size & 0x7f));
    *at++ = char(size);
    return at;
}

const char* readSize(const char* at, size_t& size) {
    size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        size |= size_t(byte & 0x7f) << shift;
        if (byte < 0x80) return at;
    }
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

void LdapLookupTable::append(const Row& row) {
    appendViews({row[0], row[1], row[2], row[3]});
}

// Texts of a directory are mostly ASCII, whose UTF-8 is one byte a unit: those are narrowed
// straight into the table, the others go through an encoded copy.
void LdapLookupTable::appendViews(const std::array<QStringView, 4>& row) {
    std::array<QByteArray, 4> encoded;
    std::array<bool, 4> ascii{};
    std::array<size_t, 4> sizes{};
    size_t bytes = 1;
    for (size_t c = 0; c < row.size(); ++c) {
        const QStringView text = row[c];
        // Every unit looked at, without a test per unit: the loop becomes a few vector steps.
        char16_t any = 0;
        const char16_t* units = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) any |= units[i];
        ascii[c] = any < 0x80;
        if (!ascii[c]) encoded[c] = text.toUtf8();
        sizes[c] = ascii[c] ? size_t(text.size()) : size_t(encoded[c].size());
        bytes += sizeBytes(sizes[c]) + sizes[c];
    }
    Stored stored{};
    char* at = room(bytes, stored);
    *at++ = ascii[ADsPath] ? 1 : 0;
    for (size_t size : sizes) at = writeSize(at, size);
    for (size_t c = 0; c < row.size(); ++c) {
        if (ascii[c]) {
            // The size read once: written bytes could otherwise alias it, which keeps the
            // loop from becoming vector steps.
            const char16_t* units = row[c].utf16();
            const size_t n = sizes[c];
            for (size_t i = 0; i < n; ++i) at[i] = char(units[i]);
            at += n;
        } else {
            std::memcpy(at, encoded[c].constData(), size_t(encoded[c].size()));
            at += encoded[c].size();
        }
    }
    m_rows.push_back(stored);
}

LdapLookupTable::Cells LdapLookupTable::cells(const Stored& row) const {
    const char* at = m_blocks[row.block].get() + row.offset;
    Cells cells;
    cells.asciiPath = *at++ != 0;
    std::array<size_t, 4> sizes{};
    for (size_t& size : sizes) at = readSize(at, size);
    for (size_t c = 0; c < sizes.size(); ++c) {
        cells.texts[c] = std::string_view(at, sizes[c]);
        at += sizes[c];
    }
    return cells;
}

std::string_view LdapLookupTable::cell(const Stored& row, Column column) const {
    return cells(row).texts[size_t(column)];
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
        const Cells row = cells(r);
        const std::string_view path = row.texts[ADsPath];
        const bool same = wantedAscii && row.asciiPath
                              ? sameAsciiWithoutCase(path, wantedView)
                              : QString::fromUtf8(path.data(), qsizetype(path.size()))
                                        .compare(fullPath, Qt::CaseInsensitive) == 0;
        if (same) return text(r, column);
    }
    return {};
}

}  // namespace core

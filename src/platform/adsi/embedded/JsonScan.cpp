#include "platform/adsi/embedded/JsonScan.h"

#include <cstring>

namespace platform::embedded {

namespace {

class Scanner {
  public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    void skipBlanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\t' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool take(char c) {
        skipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }
    // A string starting at the current position; its raw text between the quotes.
    std::optional<std::string_view> string() {
        skipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != '"') return std::nullopt;
        const size_t start = ++m_pos;
        // Jumps from quote to quote: a quote ends the string unless an odd number of
        // backslashes stands right before it.
        while (m_pos < m_text.size()) {
            const void* found = std::memchr(m_text.data() + m_pos, '"', m_text.size() - m_pos);
            if (!found) break;
            const size_t quote = size_t(static_cast<const char*>(found) - m_text.data());
            size_t backslashes = 0;
            while (quote - backslashes > start && m_text[quote - backslashes - 1] == '\\')
                ++backslashes;
            m_pos = quote + 1;
            if (backslashes % 2 == 0) return m_text.substr(start, quote - start);
        }
        m_pos = m_text.size();
        return std::nullopt;
    }
    // Skips one value; its text, or nullopt when malformed.
    std::optional<std::string_view> value() {
        skipBlanks();
        size_t start = m_pos;
        if (m_pos >= m_text.size()) return std::nullopt;
        if (m_text[m_pos] == '"') {
            if (!string()) return std::nullopt;
            return m_text.substr(start, m_pos - start);
        }
        int depth = 0;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '"') {
                if (!string()) return std::nullopt;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) break;
            ++m_pos;
        }
        if (depth != 0) return std::nullopt;
        return m_text.substr(start, m_pos - start);
    }

  private:
    std::string_view m_text;
    size_t m_pos = 0;
};

}  // namespace

bool sameMemberName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

std::optional<std::vector<MemberSpan>> memberSpans(std::string_view object) {
    Scanner s(object);
    std::vector<MemberSpan> members;
    if (!s.take('{')) return std::nullopt;
    if (s.take('}')) return members;
    while (true) {
        std::optional<std::string_view> name = s.string();
        if (!name || !s.take(':')) return std::nullopt;
        std::optional<std::string_view> value = s.value();
        if (!value) return std::nullopt;
        members.push_back({size_t(name->data() - object.data()), name->size(),
                           size_t(value->data() - object.data()), value->size()});
        if (s.take('}')) return members;
        if (!s.take(',')) return std::nullopt;
    }
}

}  // namespace platform::embedded

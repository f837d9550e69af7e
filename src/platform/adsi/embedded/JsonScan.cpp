#include "platform/adsi/embedded/JsonScan.h"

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
        size_t start = ++m_pos;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '\\') {
                ++m_pos;
            } else if (c == '"') {
                return m_text.substr(start, m_pos - 1 - start);
            }
        }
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

bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string_view> findMemberText(std::string_view object, std::string_view key,
                                               bool* malformed) {
    auto bad = [malformed]() -> std::optional<std::string_view> {
        if (malformed) *malformed = true;
        return std::nullopt;
    };
    if (malformed) *malformed = false;
    Scanner s(object);
    if (!s.take('{')) return bad();
    if (s.take('}')) return std::nullopt;
    while (true) {
        std::optional<std::string_view> name = s.string();
        if (!name || !s.take(':')) return bad();
        std::optional<std::string_view> value = s.value();
        if (!value) return bad();
        if (sameKey(*name, key)) return value;
        if (s.take(',')) continue;
        if (s.take('}')) return std::nullopt;
        return bad();
    }
}

}  // namespace platform::embedded

#include "platform/adsi/embedded/JsonScan.h"

#include <array>
#include <cstring>

namespace platform::embedded {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && isBlank(*p)) ++p;
    return p;
}

// p stands on a string's opening quote: the position after its closing quote, or nullptr
// when it has none. A backslash escapes the character after it, so a quote ends the string
// unless an odd number of backslashes stands right before it.
const char* skipString(const char* p, const char* end) {
    const char* const start = ++p;
    // From quote to quote: most strings hold no escaped quote.
    while (p < end) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!quote) return nullptr;
        const char* before = quote;
        while (before > start && before[-1] == '\\') --before;
        if ((quote - before) % 2 == 0) return quote + 1;
        p = quote + 1;
    }
    return nullptr;
}

// The characters that end or nest a value that is not a string.
constexpr std::array<bool, 256> kStructural = [] {
    std::array<bool, 256> table{};
    for (char c : {'"', '{', '[', '}', ']', ','}) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Skips the value that starts at p (blanks skipped): the end of its text, or nullptr when it
// is malformed. A value other than a string runs to the ',' or closing bracket that ends it
// at its own depth; the brackets inside it only need to balance.
const char* skipValue(const char* p, const char* end) {
    if (p >= end) return nullptr;
    if (*p == '"') return skipString(p, end);
    int depth = 0;
    while (p < end) {
        const char c = *p;
        if (!kStructural[static_cast<unsigned char>(c)]) {
            ++p;
            continue;
        }
        if (c == '"') {
            p = skipString(p, end);
            if (!p) return nullptr;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0) {  // ','
            break;
        }
        ++p;
    }
    return depth == 0 ? p : nullptr;
}

}  // namespace

std::optional<std::vector<MemberSpan>> memberSpans(std::string_view object) {
    std::vector<MemberSpan> members;
    if (!memberSpans(object, members)) return std::nullopt;
    return members;
}

bool memberSpans(std::string_view object, std::vector<MemberSpan>& members) {
    members.clear();
    const char* const begin = object.data();
    const char* const end = begin + object.size();
    const char* p = skipBlanks(begin, end);
    if (p >= end || *p != '{') return false;
    p = skipBlanks(p + 1, end);
    if (p < end && *p == '}') return true;
    while (true) {
        if (p >= end || *p != '"') return false;
        const char* const key = p + 1;
        p = skipString(p, end);
        if (!p) return false;
        const char* const keyEnd = p - 1;
        p = skipBlanks(p, end);
        if (p >= end || *p != ':') return false;
        const char* const value = skipBlanks(p + 1, end);
        p = skipValue(value, end);
        if (!p) return false;
        members.push_back(
            {size_t(key - begin), size_t(keyEnd - key), size_t(value - begin), size_t(p - value)});
        p = skipBlanks(p, end);
        if (p < end && *p == '}') return true;
        if (p >= end || *p != ',') return false;
        p = skipBlanks(p + 1, end);
    }
}

}  // namespace platform::embedded

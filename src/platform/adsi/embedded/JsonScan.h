#pragma once
// Finds the members of a JSON object in its text without parsing their values, so that
// reading a few attributes of many stored objects stays cheap.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::embedded {

// Where one top-level member sits in an object's text: its key between the quotes (escapes
// kept) and its value's text. Offsets rather than views, so that a copy of the text can use
// them too.
struct MemberSpan {
    size_t keyAt;
    size_t keyLength;
    size_t valueAt;
    size_t valueLength;
};

// Every top-level member of the object, in the order written, found in one pass; nullopt
// when the text is not an object.
std::optional<std::vector<MemberSpan>> memberSpans(std::string_view object);
// The same into members, whose storage is kept from one object to the next; false when the
// text is not an object.
bool memberSpans(std::string_view object, std::vector<MemberSpan>& members);

// ASCII letters compared without regard to case, as member names are.
inline bool sameMemberName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The value text of the first member of object whose name is name (sameMemberName), given
// the object's members; nullopt when there is none.
inline std::optional<std::string_view> memberValue(std::string_view object,
                                                   const std::vector<MemberSpan>& members,
                                                   std::string_view name) {
    for (const MemberSpan& m : members) {
        if (m.keyLength == name.size() && sameMemberName(object.substr(m.keyAt, m.keyLength), name))
            return object.substr(m.valueAt, m.valueLength);
    }
    return std::nullopt;
}

}  // namespace platform::embedded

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

// ASCII letters compared without regard to case, as member names are.
bool sameMemberName(std::string_view a, std::string_view b);

}  // namespace platform::embedded

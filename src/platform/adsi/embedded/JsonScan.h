#pragma once
// Finds one member of a JSON object in its text without parsing the rest, so that reading a
// few attributes of many stored objects stays cheap.
#include <optional>
#include <string_view>

namespace platform::embedded {

// The text of the value of the object's top-level member named key (ASCII letters compared
// without regard to case); nullopt when there is none or the text is not an object, which
// malformed (when given) tells apart.
std::optional<std::string_view> findMemberText(std::string_view object, std::string_view key,
                                               bool* malformed = nullptr);

}  // namespace platform::embedded

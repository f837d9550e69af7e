#pragma once
// Writes JSON values as nlohmann's dump() does (no spaces, letters beyond ASCII as they are,
// control characters escaped), without the serializer it sets up for every call: the stored
// text of an object's attributes is written for every object an import makes.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::embedded {

// Appends value.dump() to out. Like dump(), throws for a text that is not UTF-8.
void appendJson(std::string& out, const nlohmann::json& value);
// Appends nlohmann::json(text).dump(): text in quotes, escaped as dump() escapes it.
void appendJsonText(std::string& out, std::string_view text);

}  // namespace platform::embedded

/*
 * Appends compact JSON to a caller's string by walking the value recursively. Member names and
 * text values share one escaping routine. Forms that are hard to reproduce exactly, such as
 * floating point and letters beyond ASCII, are handed to nlohmann's dump(), so the output stays
 * equal to what dump() gives.
 */
#include "platform/adsi/embedded/JsonWriter.h"

#include <array>
#include <charconv>

namespace platform::embedded {

using json = nlohmann::json;

namespace {

template <typename Integer>
void appendInteger(std::string& out, Integer n) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room. It writes no terminator, hence the length taken from its end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), n).ptr;
    out.append(digits, size_t(end - digits));
}

}  // namespace

void appendJsonText(std::string& out, std::string_view text) {
    // Runs of characters written as they are are copied whole; letters beyond ASCII send the
    // whole text through nlohmann's own writer, which checks that they are UTF-8 as it copies
    // them. The rest is escaped here exactly as it escapes it.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        // Covers 0x20 to 0x7f, so DEL is copied as it is; control characters and bytes from 0x80
        // stay false and stop a run.
        for (int c = 0x20; c < 0x80; ++c) plain[size_t(c)] = c != '"' && c != '\\';
        return plain;
    }();
    static const char* const kHex = "0123456789abcdef";
    // Remembered so that the fallback for letters beyond ASCII can take back everything this call
    // has appended.
    const size_t start = out.size();
    out += '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (true) {
        // For a"b the first run is a, then the quote is escaped, then the run b reaches the end. A
        // run may be empty, as between two escapes.
        const char* run = p;
        while (p != end && kPlain[static_cast<unsigned char>(*p)]) ++p;
        out.append(run, size_t(p - run));
        if (p == end) break;
        const unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c >= 0x80) {
                    // The opening quote goes too, because dump() writes its own. If dump() throws,
                    // out has been cut back to where this text began, but anything appended before
                    // the call remains.
                    out.resize(start);
                    out += json(std::string(text)).dump();
                    return;
                }
                const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
                out.append(escaped, sizeof(escaped));
        }
    }
    out += '"';
}

void appendJson(std::string& out, const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            out += "null";
            return;
        case json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case json::value_t::number_integer:
            appendInteger(out, value.get<json::number_integer_t>());
            return;
        case json::value_t::number_unsigned:
            appendInteger(out, value.get<json::number_unsigned_t>());
            return;
        // Texts, arrays and objects are reached through get_ptr, which points into the value,
        // where get would copy it at each level.
        case json::value_t::string:
            appendJsonText(out, *value.get_ptr<const json::string_t*>());
            return;
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (const json& element : *value.get_ptr<const json::array_t*>()) {
                if (!first) out += ',';
                first = false;
                appendJson(out, element);
            }
            out += ']';
            return;
        }
        case json::value_t::object: {
            out += '{';
            bool first = true;
            // Members come in the order object_t iterates them, which is the order dump() uses.
            for (const auto& [key, member] : *value.get_ptr<const json::object_t*>()) {
                if (!first) out += ',';
                first = false;
                appendJsonText(out, key);
                out += ':';
                appendJson(out, member);
            }
            out += '}';
            return;
        }
        default:  // floating point, binary and discarded values: as nlohmann writes them
            out += value.dump();
            return;
    }
}

}  // namespace platform::embedded

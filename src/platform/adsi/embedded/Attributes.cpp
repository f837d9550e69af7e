/*
 * Answers attribute lookups from one of two states: the raw JSON text, searched through its member
 * spans, or a parsed document. Single reads leave the text as it is, while a change, a merge or a
 * walk calls materialize, and no method switches back from the document to the text. A write keeps
 * the spelling of a name already in the document. Removals are also noted in m_removed, so that
 * merge can repeat them on another object.
 */
#include "platform/adsi/embedded/Attributes.h"

#include <algorithm>
#include <charconv>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/JsonScan.h"
#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

using directory::Variant;
using json = nlohmann::json;

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// A name as the stored member names are spelled: attribute names are ASCII, so most fit a
// small buffer on the stack instead of a converted string.
class NameKey {
  public:
    // Copies the name while its characters are below 0x80. A name longer than 48 characters, or
    // one with any other character, is converted to UTF-8 instead. The view points into this
    // object, so it is valid only while the key lives, and a copied key would still view the first
    // one's memory.
    explicit NameKey(const QString& name) {
        if (name.size() <= qsizetype(sizeof(m_buffer))) {
            size_t n = 0;
            for (QChar c : name) {
                if (c.unicode() >= 0x80) break;
                m_buffer[n++] = char(c.unicode());
            }
            if (n == size_t(name.size())) {
                m_view = std::string_view(m_buffer, n);
                return;
            }
        }
        m_converted = name.toStdString();
        m_view = m_converted;
    }
    std::string_view view() const { return m_view; }

  private:
    char m_buffer[48];
    std::string m_converted;
    std::string_view m_view;
};

}  // namespace

// A quoted text with a backslash may hold escapes, so it goes to the parser; one without is taken
// as it stands between its quotes.
Variant decodeMemberValue(std::string_view text) {
    // The common stored forms are read without a JSON parser: plain texts and whole numbers.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
        text.find('\\') == std::string_view::npos)
        return Variant(QString::fromUtf8(text.data() + 1, qsizetype(text.size() - 2)));
    if (!text.empty() && (text.front() == '-' || (text.front() >= '0' && text.front() <= '9'))) {
        int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The whole text must be used up: 1.5 stops at the point and 1e3 at the e, and a number
        // beyond 64 bits gives an error, so these go on to the parser.
        if (ec == std::errc() && end == text.data() + text.size()) {
            // 42 becomes a 32-bit value, while 3000000000 is above INT32_MAX (2147483647) and
            // stays 64-bit.
            if (n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<int32_t>(n));
            return Variant(n);
        }
    }
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) throw directory::DirError(directory::err::E_INVALID_DATA);
    return variantFromJson(value);
}

Attributes Attributes::fromJson(std::string text) {
    Attributes attrs;
    if (text.empty()) return attrs;
    // Only the first character is checked here; other damage comes to light when a value is looked
    // up or the text is parsed.
    if (text.front() != '{') throw directory::DirError(directory::err::E_INVALID_DATA);
    attrs.m_raw = std::move(text);
    attrs.m_parsed = false;
    return attrs;
}

// Const because readers need it too, hence the mutable members. The spans describe m_raw and are
// dropped together with it. m_parsed is set last, so after a failed parse the next call throws
// again instead of showing an object without attributes.
void Attributes::materialize() const {
    if (m_parsed) return;
    m_doc = json::parse(m_raw, nullptr, false);
    if (!m_doc.is_object()) throw directory::DirError(directory::err::E_INVALID_DATA);
    m_raw = std::string();
    m_members.reset();
    m_parsed = true;
}

std::optional<std::string_view> Attributes::rawMember(const QString& name) const {
    if (!m_members) {
        m_members = memberSpans(m_raw);
        // A damaged text holds no answer either way; "not found" would pass for one.
        if (!m_members) throw directory::DirError(directory::err::E_INVALID_DATA);
    }
    const NameKey key(name);
    return memberValue(m_raw, *m_members, key.view());
}

std::string Attributes::toJson() const {
    if (!m_parsed) return m_raw;
    // A null document would be written as "null", which fromJson refuses.
    if (m_doc.is_null()) return "{}";
    return m_doc.dump();
}

Variant Attributes::decode(const json& value) {
    return variantFromJson(value);
}

// The document's own lookup tells "Mail" from "mail", so the keys are compared one by one. On a
// null document begin equals end, and the result is end.
json::const_iterator Attributes::locate(const std::string& name) const {
    for (auto it = m_doc.begin(); it != m_doc.end(); ++it) {
        if (sameName(it.key(), name)) return it;
    }
    return m_doc.end();
}

std::optional<Variant> Attributes::find(const QString& name) const {
    if (!m_parsed) {
        std::optional<std::string_view> text = rawMember(name);
        if (!text) return std::nullopt;
        return decodeMemberValue(*text);
    }
    auto it = locate(name.toStdString());
    if (it == m_doc.end()) return std::nullopt;
    return decode(it.value());
}

bool Attributes::has(const QString& name) const {
    if (!m_parsed) return rawMember(name).has_value();
    return locate(name.toStdString()) != m_doc.end();
}

void Attributes::eraseKey(const std::string& name) {
    materialize();
    for (auto it = m_doc.begin(); it != m_doc.end(); ++it) {
        if (sameName(it.key(), name)) {
            // Erasing invalidates the iterator, so the walk must stop here.
            m_doc.erase(it);
            return;
        }
    }
}

void Attributes::set(const QString& name, const Variant& value) {
    if (value.isEmpty()) {
        remove(name);
        return;
    }
    materialize();
    std::string key = name.toStdString();
    json encoded = jsonFromVariant(value);
    auto it = locate(key);
    if (it != m_doc.end()) key = it.key();  // keep the spelling the object already has
    m_doc[key] = std::move(encoded);
    // The name has a value again, so it no longer counts as removed in a change set.
    std::erase_if(m_removed, [&](const std::string& r) { return sameName(r, key); });
}

void Attributes::setStored(std::string_view name, json value) {
    materialize();
    std::string key(name);
    auto it = locate(key);
    if (it != m_doc.end()) key = it.key();  // keep the spelling the object already has
    m_doc[key] = std::move(value);
    std::erase_if(m_removed, [&](const std::string& r) { return sameName(r, key); });
}

void Attributes::remove(const QString& name) {
    std::string key = name.toStdString();
    eraseKey(key);
    // Noted even when no member matched: in a change set, the attribute may exist only in the
    // object the set is merged into.
    m_removed.push_back(key);
}

void Attributes::merge(const Attributes& changes) {
    materialize();
    changes.materialize();
    // Removals come first, so they cannot erase a value that the same change set brings.
    for (const std::string& removed : changes.m_removed) eraseKey(removed);
    for (auto it = changes.m_doc.begin(); it != changes.m_doc.end(); ++it) {
        std::string key = it.key();
        auto existing = locate(key);
        // A change to "Mail" updates an existing "mail" instead of adding a second member.
        if (existing != m_doc.end()) key = existing.key();
        m_doc[key] = it.value();
    }
}

QString Attributes::text(const QString& name, const QString& fallback) const {
    std::optional<Variant> v = find(name);
    // A value of another kind, such as a number, gives the fallback and is not converted to text.
    if (!v || v->kind() != Variant::Kind::Text) return fallback;
    return v->toText();
}

int64_t Attributes::integer(const QString& name, int64_t fallback) const {
    std::optional<Variant> v = find(name);
    if (!v || !v->isNumeric()) return fallback;
    // Only the conversion is guarded: a DirError from find about damaged text still reaches the
    // caller.
    try {
        return v->toInt64();
    } catch (const directory::DirError&) {
        return fallback;
    }
}

}  // namespace platform::embedded

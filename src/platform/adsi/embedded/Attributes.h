#pragma once
// The attributes of one stored object: values by name, names matched without regard to case,
// kept in the store as one JSON text and decoded only when a value is asked for, so that a
// search over many objects reads just the attributes it needs. The first value asked for
// finds where every member sits in one pass over the text; later ones look only there. Names
// starting with "$" are the store's own notes (access-denied properties, service behaviour) and are
// never answered as attributes.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/Variant.h"
#include "platform/adsi/embedded/JsonScan.h"

namespace platform::embedded {

class Attributes {
  public:
    static Attributes fromJson(std::string json);
    std::string toJson() const;

    std::optional<directory::Variant> find(const QString& name) const;
    bool has(const QString& name) const;
    // An empty value removes the attribute.
    void set(const QString& name, const directory::Variant& value);
    // The same for a value already in its stored form (what jsonFromVariant makes).
    void setStored(std::string_view name, nlohmann::json value);
    void remove(const QString& name);
    // Applies the values and removals of a change set to this one.
    void merge(const Attributes& changes);
    bool isEmpty() const {
        materialize();
        return m_doc.empty() && m_removed.empty();
    }

    // Convenience readers with a default.
    QString text(const QString& name, const QString& fallback = QString()) const;
    int64_t integer(const QString& name, int64_t fallback = 0) const;

    template <typename F>
    void forEach(F&& f) const {
        materialize();
        for (auto it = m_doc.begin(); it != m_doc.end(); ++it)
            f(QString::fromStdString(it.key()), decode(it.value()));
    }

  private:
    static directory::Variant decode(const nlohmann::json& value);
    // The stored key that matches name, or end.
    nlohmann::json::const_iterator locate(const std::string& name) const;
    void eraseKey(const std::string& name);
    // The text of a member of the unparsed text; DirError when that text is malformed.
    std::optional<std::string_view> rawMember(const QString& name) const;
    // Parses the stored text once something needs more than single values.
    void materialize() const;

    // Until a change or a walk needs the whole object, values are found in the text itself.
    mutable std::string m_raw;
    mutable bool m_parsed = true;
    // Null stands for no members until the first is set: an empty object would cost an
    // allocation for every object a listing reads.
    mutable nlohmann::json m_doc;
    // Where the members of m_raw sit, once a value has been looked for.
    mutable std::optional<std::vector<MemberSpan>> m_members;
    std::vector<std::string> m_removed;  // names removed, for change sets
};

// A member's value text as Attributes::find answers it: plain texts and whole numbers read
// directly, anything else through the JSON parser; DirError (E_INVALID_DATA) when the text
// is not a JSON value.
directory::Variant decodeMemberValue(std::string_view text);

}  // namespace platform::embedded

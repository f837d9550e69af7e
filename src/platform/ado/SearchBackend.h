#pragma once
// What the query provider needs from a directory store: the objects below a base, streamed,
// each answering its attributes by name. The provider parses command texts and evaluates
// filters; the store only walks.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "directory/Variant.h"

namespace platform::ado {

enum class Scope { Base, OneLevel, Subtree };

// An attribute name that a search asks of every object, prepared once for the search: the
// name as written, and its UTF-8 form with the ASCII letters in lower case, which a store
// can compare its stored names with directly.
struct AttributeName {
    AttributeName() = default;
    explicit AttributeName(const QString& name);
    QString text;
    std::string key;
    bool ascii = true;  // the name is ASCII, as every name a command text gives is
};

// One object of a search.
class SearchEntry {
  public:
    virtual ~SearchEntry() = default;
    // The attribute's value (name in any case); a list for several values; nullopt when the
    // object has no such attribute. "ADsPath" is always answered ("LDAP://" + DN).
    virtual std::optional<directory::Variant> attribute(const QString& name) const = 0;
    // The same, by a prepared name: a store that reads many objects answers it without
    // looking at the name's text again.
    virtual std::optional<directory::Variant> attributeByKey(const AttributeName& name) const {
        return attribute(name.text);
    }
    // The attribute's value when it is one plain text, written into text (whose buffer a
    // store may reuse from row to row): true then. False when the object lacks it or holds
    // any other value, which attributeByKey answers; text may have changed meanwhile.
    virtual bool textByKey(const AttributeName& name, QString& text) const {
        (void)name;
        (void)text;
        return false;
    }
};

struct SearchHint;

class SearchCursor {
  public:
    virtual ~SearchCursor() = default;
    // The next object, valid until the following call; nullptr at the end.
    virtual const SearchEntry* next() = 0;
    // What every object this cursor hands over is known to carry, because the store selected
    // on it exactly; the provider need not test that again. Nothing, unless a store says so.
    virtual SearchHint guaranteed() const;
};

// What the provider knows about the objects a filter can match, so that a store may skip
// others without reading them. An empty member says nothing. A store may ignore the hint:
// the provider still evaluates the whole filter on every object it is given.
struct SearchHint {
    // Only objects whose objectCategory has this short name (the value of its first RDN, as
    // "Person" in "CN=Person,CN=Schema,...", or the plain value), compared without regard to
    // case, can match.
    QString objectCategory;
    // Only objects with this value among their objectClass values (any case) can match.
    QString objectClass;
};

inline SearchHint SearchCursor::guaranteed() const {
    return {};
}

class SearchBackend {
  public:
    virtual ~SearchBackend() = default;
    // baseADsPath is "LDAP://" + DN (prefix in any case). Throws DirError when the base does
    // not exist or is not a path this store serves.
    virtual std::unique_ptr<SearchCursor> search(const QString& baseADsPath, Scope scope) = 0;
    // The same search, narrowed by a hint; a store that can use the hint overrides this.
    virtual std::unique_ptr<SearchCursor> searchHinted(const QString& baseADsPath, Scope scope,
                                                       const SearchHint& hint) {
        (void)hint;
        return search(baseADsPath, scope);
    }
};

}  // namespace platform::ado

#pragma once
// What the query provider needs from a directory store: the objects below a base, streamed,
// each answering its attributes by name. The provider parses command texts and evaluates
// filters; the store only walks.
#include <QString>
#include <memory>
#include <optional>

#include "directory/Variant.h"

namespace platform::ado {

enum class Scope { Base, OneLevel, Subtree };

// One object of a search.
class SearchEntry {
public:
    virtual ~SearchEntry() = default;
    // The attribute's value (name in any case); a list for several values; nullopt when the
    // object has no such attribute. "ADsPath" is always answered ("LDAP://" + DN).
    virtual std::optional<directory::Variant> attribute(const QString& name) const = 0;
};

class SearchCursor {
public:
    virtual ~SearchCursor() = default;
    // The next object, valid until the following call; nullptr at the end.
    virtual const SearchEntry* next() = 0;
};

class SearchBackend {
public:
    virtual ~SearchBackend() = default;
    // baseADsPath is "LDAP://" + DN (prefix in any case). Throws DirError when the base does
    // not exist or is not a path this store serves.
    virtual std::unique_ptr<SearchCursor> search(const QString& baseADsPath, Scope scope) = 0;
};

}  // namespace platform::ado

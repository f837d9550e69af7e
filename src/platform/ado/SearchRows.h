#pragma once
// The rows of one search: walks the store's cursor, keeps the objects the filter matches
// and answers the named attributes of each, null for an attribute the object lacks.
#include <memory>
#include <vector>

#include "directory/Query.h"
#include "platform/ado/SearchCommand.h"

namespace platform::ado {

class SearchRows : public directory::RowSource {
  public:
    SearchRows(std::unique_ptr<SearchCursor> cursor, SearchCommand command);
    bool next(directory::Row& row) override;

  private:
    directory::Variant column(const SearchEntry& entry, const AttributeName& name) const;
    void fill(directory::Variant& cell, const SearchEntry& entry, const AttributeName& name) const;

    std::unique_ptr<SearchCursor> m_cursor;
    SearchCommand m_command;
    // The attribute list, each name prepared once for the search.
    std::vector<AttributeName> m_names;
    // What the store selected on exactly: the filter need not test it again.
    SearchHint m_guaranteed;
    // The store's selection alone decides: every object it hands over matches.
    bool m_allMatch = false;
};

}  // namespace platform::ado

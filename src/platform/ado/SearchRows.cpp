/*
 * Pulls objects from the store's cursor, skips those the filter rejects, and turns each remaining
 * one into a row with one cell per requested attribute. What the cursor guarantees is read once at
 * construction and spares later filter tests. Rows passed back in are refilled in place where
 * their width fits.
 */
#include "platform/ado/SearchRows.h"

namespace platform::ado {

using directory::Variant;

// Members initialize in declaration order, so the cursor and command must stay declared before the
// guarantee and the all-match flag computed from them.
SearchRows::SearchRows(std::unique_ptr<SearchCursor> cursor, SearchCommand command)
    : m_cursor(std::move(cursor)),
      m_command(std::move(command)),
      m_guaranteed(m_cursor->guaranteed()),
      m_allMatch(m_command.filter->heldBy(m_guaranteed)) {
    m_names.reserve(size_t(m_command.attributes.size()));
    for (const QString& name : m_command.attributes) m_names.emplace_back(name);
}

bool SearchRows::next(directory::Row& row) {
    while (const SearchEntry* entry = m_cursor->next()) {
        if (!m_allMatch && !m_command.filter->matchesGiven(*entry, m_guaranteed)) continue;
        // The columns of the row before keep their names, and their texts' buffers; only
        // their values change.
        if (row.columns.size() == m_names.size()) {
            for (size_t i = 0; i < m_names.size(); ++i)
                fill(row.columns[i].mutableValue(), *entry, m_names[i]);
            return true;
        }
        row.columns.clear();
        row.columns.reserve(m_names.size());
        for (const AttributeName& name : m_names)
            row.columns.emplace_back(name.text, column(*entry, name));
        return true;
    }
    return false;
}

void SearchRows::fill(Variant& cell, const SearchEntry& entry, const AttributeName& name) const {
    // A failed text read may have left the cell's buffer altered, so the whole cell is then
    // replaced.
    if (!entry.textByKey(name, cell.textToFill())) cell = column(entry, name);
}

Variant SearchRows::column(const SearchEntry& entry, const AttributeName& name) const {
    std::optional<Variant> value = entry.attributeByKey(name);
    if (!value || value->isEmpty()) return Variant::null();
    if (value->kind() == Variant::Kind::List) {
        const directory::VariantList values = value->toList();
        if (values.isEmpty()) return Variant::null();
        // A one-element list collapses to its element; longer lists stay lists.
        if (values.size() == 1) return values.front();
    }
    // The value was made for this cell alone: moved, not copied.
    return std::move(*value);
}

}  // namespace platform::ado

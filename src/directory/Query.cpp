#include "directory/Query.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

namespace {

std::vector<std::pair<QString, QueryProviderFactory>>& providers() {
    static std::vector<std::pair<QString, QueryProviderFactory>> list;
    return list;
}

}  // namespace

// A name already present, in any case, gets the new factory; connections already open keep the
// provider they have.
void registerQueryProvider(const QString& name, QueryProviderFactory factory) {
    for (auto& entry : providers()) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = std::move(factory);
            return;
        }
    }
    providers().emplace_back(name, std::move(factory));
}

void clearQueryProviders() {
    providers().clear();
}

QueryProviderFactory registeredQueryProvider(const QString& name) {
    for (const auto& entry : providers()) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return entry.second;
    }
    return {};
}

// Loads the first row at once, so isEOF is right before any MoveNext and an empty result starts at
// its end.
Recordset::Recordset(std::unique_ptr<RowSource> source) : m_source(std::move(source)) {
    step();
}

void Recordset::requireRecord() const {
    if (m_eof) throw DirError(err::ADO_E_NO_CURRENT_RECORD);
}

const Field& Recordset::Fields(int index) const {
    requireRecord();
    if (index < 0 || static_cast<size_t>(index) >= m_row.columns.size())
        throw DirError(err::ADO_E_ITEM_NOT_FOUND);
    return m_row.columns[static_cast<size_t>(index)];
}

const Field& Recordset::Fields(const QString& name) const {
    requireRecord();
    for (const Field& column : m_row.columns) {
        if (column.Name().compare(name, Qt::CaseInsensitive) == 0) return column;
    }
    throw DirError(err::ADO_E_ITEM_NOT_FOUND);
}

int Recordset::FieldCount() const {
    return static_cast<int>(m_row.columns.size());
}

void Recordset::MoveNext() {
    // A row source may start over once it has ended (a statement stepped again runs again),
    // so a step past the end must never reach it.
    requireRecord();
    step();
}

void Recordset::step() {
    if (!m_source) {
        m_eof = true;
        return;
    }
    m_eof = !m_source->next(m_row);
    // Past the last row there are no fields, as before the first.
    if (m_eof) m_row.columns.clear();
}

// The Provider member alone picks the provider. A failed Open leaves the provider of an earlier
// Open in place.
void Connection::Open(const QString&, const QString&, const QString&, int) {
    for (const auto& entry : providers()) {
        if (entry.first.compare(Provider, Qt::CaseInsensitive) == 0) {
            m_provider = entry.second();
            return;
        }
    }
    throw DirError(err::ADO_E_PROVIDER_NOT_FOUND);
}

Recordset Connection::Execute(const QString& commandText, int) {
    if (!m_provider) throw DirError(err::ADO_E_OBJECT_CLOSED);
    return Recordset(m_provider->execute(commandText));
}

}  // namespace directory

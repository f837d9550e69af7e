#pragma once
// The directory query interface: a Connection to a named query provider runs a command
// text and hands back a forward-only Recordset of rows.
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "directory/Variant.h"

namespace directory {

class Field {
  public:
    Field(QString name, Variant value) : m_name(std::move(name)), m_value(std::move(value)) {}
    const QString& Name() const { return m_name; }
    const Variant& Value() const { return m_value; }
    // A row source that fills the same columns row after row gives each its next value.
    void setValue(Variant value) { m_value = std::move(value); }
    Variant& mutableValue() { return m_value; }

  private:
    QString m_name;
    Variant m_value;
};

// One result row: its columns in the order the command named them.
struct Row {
    std::vector<Field> columns;
};

// What a query provider hands back: the rows of one command, streamed.
class RowSource {
  public:
    virtual ~RowSource() = default;
    // Fills row with the next row, replacing all it held (the row before, whose columns a
    // source may reuse); false at the end.
    virtual bool next(Row& row) = 0;
};

class QueryProvider {
  public:
    virtual ~QueryProvider() = default;
    // Throws DirError for a command text that does not parse or cannot run.
    virtual std::unique_ptr<RowSource> execute(const QString& commandText) = 0;
};

using QueryProviderFactory = std::function<std::shared_ptr<QueryProvider>()>;
// name, such as "ADsDSOObject", is matched without regard to case.
void registerQueryProvider(const QString& name, QueryProviderFactory factory);
void clearQueryProviders();
// The factory registered under name, or an empty one.
QueryProviderFactory registeredQueryProvider(const QString& name);

class Recordset {
  public:
    explicit Recordset(std::unique_ptr<RowSource> source);
    // EOF itself is a macro of the C library.
    bool isEOF() const { return m_eof; }
    // By position (from 0, in the order of the attribute list) or by name (any case).
    // The field lives until the next MoveNext.
    const Field& Fields(int index) const;
    const Field& Fields(const QString& name) const;
    int FieldCount() const;
    void MoveNext();

  private:
    void requireRecord() const;
    void step();
    std::unique_ptr<RowSource> m_source;
    Row m_row;
    bool m_eof = true;
};

class Connection {
  public:
    QString Provider;
    int Mode = 0;

    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString(), int options = -1);
    Recordset Execute(const QString& commandText, int options = -1);
    bool isOpen() const { return m_provider != nullptr; }

  private:
    std::shared_ptr<QueryProvider> m_provider;
};

}  // namespace directory

#pragma once
// A thin RAII layer over SQLite: prepared statements stepped lazily, and immediate
// transactions that roll back unless committed. Failures become DirError.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::embedded {

// One file through two connections. Listings that stream outside a transaction read from a
// snapshot connection of their own: a cursor still being read holds its snapshot, and on
// the connection that writes it would make every write fail at once while another process
// writes, instead of waiting. Everything else, lookups and transactions, uses the writing
// connection, so it always sees this process's latest changes.
class Database {
  public:
    // Opens (creating when absent) the file in WAL mode with a busy timeout.
    explicit Database(const QString& path, bool create);
    // A file being built from nothing that no other connection opens until it is finished
    // (an import's file before it is moved to where the store is opened): one connection,
    // held exclusively, without a journal and without waits for the disk, so every page is
    // written once. A build that fails or breaks off leaves a file that must be thrown away.
    // Failures name shownPath, the file the build is for.
    struct Building {
        QString shownPath;
    };
    Database(const QString& path, Building);
    // A database in memory with a build's settings but a journal, so that a transaction rolls
    // back whatever it wrote: descriptions imported one after another into the same schema,
    // none of them kept, without a file per import. Failures name shownPath.
    struct InMemory {
        QString shownPath;
    };
    explicit Database(const InMemory& memory);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql);
    int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return m_writer; }
    const QString& path() const { return m_path; }
    [[noreturn]] void fail(const char* what) const;
    [[noreturn]] void fail(sqlite3* connection, const char* what) const;

    // Prepared statements are kept for reuse: preparing costs more than running most of them.
    // A listing's statement reads from the snapshot connection when no transaction is open.
    sqlite3_stmt* acquire(const char* sql, bool listing = false);
    void release(const char* sql, sqlite3_stmt* stmt);

    // The transaction's begin and end, on the writing connection.
    void begin();
    void commit();
    void rollback();

    // Ends a build: the file is put in WAL mode, as every store file is, and closed, all of
    // it written to the file (not yet synchronized to the disk). DirError when any of it
    // fails; the connection is closed either way.
    void finishBuilding();

  private:
    using Idle = std::unordered_map<std::string, std::vector<sqlite3_stmt*>>;
    sqlite3* open(int flags);
    void exec(sqlite3* connection, const char* sql);
    void close();
    // The settings every connection of a store file has.
    void configure(sqlite3* connection);
    // The snapshot connection, opened when first asked for; null for a file held by one.
    sqlite3* reader();
    // reader: the snapshot connection the listings read from.
    void tuneForScans(sqlite3* connection, bool reader);

    QString m_path;
    QString m_shownPath;  // the file failures name
    sqlite3* m_writer = nullptr;
    sqlite3* m_reader = nullptr;  // null until the first listing, and while building
    bool m_snapshots = false;     // false while building: listings read on the one connection
    bool m_writing = false;
    Idle m_idleWriter;
    Idle m_idleReader;
};

// A column's UTF-8 as a QString, as Statement::text makes it; null data gives a null QString.
QString textOfUtf8(const char* data, int size);
// The same after an ASCII prefix, made in one step.
QString textOfUtf8(std::string_view asciiPrefix, const char* data, int size);

class Statement {
  public:
    Statement(Database& db, const char* sql, bool listing = false);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t value);
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const std::string& value);
    // SQLite reads the text where it is: it must stay as it is until the statement is reset.
    Statement& bindInPlace(int index, std::string_view utf8);
    Statement& bindNull(int index);
    // Steps once; true while a row is available.
    bool step();
    // Steps to the end of a statement that returns no rows.
    void run();
    void reset();

    int64_t integer(int column) const;
    QString text(int column) const;
    std::string bytes(int column) const;
    // The column's UTF-8 text in place, valid until the next step.
    std::string_view view(int column) const;
    bool isNull(int column) const;

  private:
    Database& m_db;
    std::string m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when destroyed uncommitted.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Database& m_db;
    bool m_open = true;
};

}  // namespace platform::embedded

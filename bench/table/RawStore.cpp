/*
 * Runs the listings' SQL straight on SQLite, which gives the limits that the directory calls are
 * measured against. A listing goes through one path: its statement is prepared, its parameters are
 * bound, and the rows are either just counted or turned into texts. The import limit stands apart:
 * it reads the rows of a finished store into memory and times only writing them to an empty one.
 * Errors in opening, preparing or inserting are thrown as exceptions.
 */
#include "table/RawStore.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchtable {

namespace {

// listedTexts picks columns by position, counted from 0: name is 7 and dn is 8. A column added or
// moved before them changes what it reads.
#define DW_COLUMNS "id, parent, domain, scope, class, category, rdn, name, dn, path_key, guid"

const char* kWinNtUsers = "SELECT " DW_COLUMNS
                          " FROM objects WHERE domain = ? AND scope = 0 AND class IN ('user') "
                          "ORDER BY class, name_key";
const char* kChildren = "SELECT " DW_COLUMNS
                        " FROM objects WHERE parent = ? AND scope = 0 AND uniq = '' "
                        "ORDER BY rdn_key";
const char* kQuery = "SELECT " DW_COLUMNS
                     ", attrs FROM objects WHERE path_key >= ? AND path_key < ? "
                     "AND category = 'person' ORDER BY path_key";

// Without the create flag, a missing file is an error and not a new empty store. The caller owns
// the connection.
sqlite3* openFile(const QString& path, bool mapped = true) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open the store");
    // The best SQLite offers a read-mostly scan: the file mapped and a roomy page cache.
    if (mapped)
        sqlite3_exec(db, "PRAGMA mmap_size=2147418112; PRAGMA cache_size=-32000", nullptr, nullptr,
                     nullptr);
    return db;
}

// The caller must finalize the statement.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return stmt;
}

}  // namespace

RawStore::RawStore(const QString& path, bool mapped) : m_db(openFile(path, mapped)) {}

RawStore::~RawStore() {
    sqlite3_close_v2(m_db);
}

// Gives 0 when no row matches. The callers bind that like any other id, so a missing domain or
// container raises no error here.
int64_t RawStore::idOf(const char* sql) {
    sqlite3_stmt* stmt = prepare(m_db, sql);
    const int64_t id = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return id;
}

// Hands back a statement with its parameters bound, ready to step, which the caller finalizes. The
// id lookup runs in here too, so it counts towards the time of a scan.
sqlite3_stmt* RawStore::prepared(Listing listing) {
    switch (listing) {
        case Listing::WinNtUsers: {
            sqlite3_stmt* stmt = prepare(m_db, kWinNtUsers);
            sqlite3_bind_int64(stmt, 1, idOf("SELECT id FROM domains WHERE netbios_key = 'big'"));
            return stmt;
        }
        case Listing::LdapUsersContainer: {
            sqlite3_stmt* stmt = prepare(m_db, kChildren);
            // A path key runs from the root down with a comma after each part, so
            // CN=Users,DC=big,DC=example is looked up in reverse and in lower case.
            sqlite3_bind_int64(
                stmt, 1,
                idOf("SELECT id FROM objects WHERE path_key = 'dc=example,dc=big,cn=users,'"));
            return stmt;
        }
        case Listing::UsersQuery: {
            sqlite3_stmt* stmt = prepare(m_db, kQuery);
            // Every key of the domain starts with the first; the second ends the range.
            sqlite3_bind_text(stmt, 1, "dc=example,dc=big,", -1, SQLITE_STATIC);
            // The minus sign is the character right after the comma in ASCII, so a key such as
            // dc=example,dc=big,cn=users, falls below this bound, whatever follows the shared
            // prefix. The literals outlive the statement, so SQLite need not copy them.
            sqlite3_bind_text(stmt, 2, "dc=example,dc=big-", -1, SQLITE_STATIC);
            return stmt;
        }
    }
    throw std::logic_error("no such listing");
}

// Nothing but the steps: the rows are what the listing's SQL hands over.
int64_t RawStore::scan(Listing listing) {
    sqlite3_stmt* stmt = prepared(listing);
    int64_t rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
    sqlite3_finalize(stmt);
    return rows;
}

int64_t RawStore::winNtUsers() {
    return scan(Listing::WinNtUsers);
}

int64_t RawStore::ldapUsersContainer() {
    return scan(Listing::LdapUsersContainer);
}

int64_t RawStore::usersQuery() {
    return scan(Listing::UsersQuery);
}

QStringList RawStore::listedTexts(Listing listing) {
    sqlite3_stmt* stmt = prepared(listing);
    const int column = listing == Listing::WinNtUsers ? 7 : 8;  // name, dn
    const QString prefix = listing == Listing::WinNtUsers ? QString() : QStringLiteral("LDAP://");
    QStringList texts;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // The text is fetched before its byte count, so that the count is that of the UTF-8 form.
        // The pointer holds only until the next step, hence the copy into a QString.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        texts.append(prefix + QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    sqlite3_finalize(stmt);
    return texts;
}

// Both stores must have the same columns in the same order, since the rows are read with SELECT *
// and inserted by position. The clock starts after all rows are in memory, so reading the source
// is not counted.
double rawImportMs(const QString& importedStore, const QString& emptyStore) {
    using Value = std::optional<std::string>;
    std::vector<std::vector<Value>> rows;
    int columns = 0;
    {
        sqlite3* db = openFile(importedStore);
        sqlite3_stmt* stmt = prepare(db, "SELECT * FROM objects ORDER BY id");
        columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<Value>& row = rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // A null pointer stands for SQL NULL and is kept as an empty optional, apart from
                // an empty string. Numbers are carried as text as well.
                row.push_back(text ? Value(std::string(text, size_t(sqlite3_column_bytes(stmt, c))))
                                   : Value());
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
    sqlite3* db = openFile(emptyStore);
    // Set before the transaction begins, because SQLite cannot switch to or from WAL inside one.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    // One placeholder for each column: three columns give VALUES(?,?,?).
    std::string insert = "INSERT INTO objects VALUES(?";
    for (int c = 1; c < columns; ++c) insert += ",?";
    insert += ")";
    QElapsedTimer timer;
    timer.start();
    // One transaction around all rows; without it each INSERT would be committed by itself.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = prepare(db, insert.c_str());
    for (const std::vector<Value>& row : rows) {
        // Parameters count from 1 and columns from 0, hence c + 1. The bound texts are not copied:
        // they point into rows, which stays unchanged until the statement is finalized.
        for (int c = 0; c < columns; ++c) {
            const Value& v = row[size_t(c)];
            if (v)
                sqlite3_bind_text(stmt, c + 1, v->data(), int(v->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(stmt, c + 1);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(stmt);
    }
    // Finalized before the close: with a statement still open, sqlite3_close_v2 would put off the
    // real closing, and its work would fall outside the measured time.
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);  // closing copies the journal into the file, as a store's close does
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace benchtable

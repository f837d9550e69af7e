/*
 * Runs fixed SQL straight on a store file to get the time SQLite alone needs for listings and for
 * an import. Each listing looks up the id or key range it starts from and passes it to scan, which
 * steps through the rows and reads every column. rawImportMs works apart from the class: it loads
 * all rows of one store into memory, then times only their insertion into another.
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

#define DW_COLUMNS "id, parent, domain, scope, class, category, rdn, name, dn, path_key, guid"

const char* kWinNtUsers = "SELECT " DW_COLUMNS
                          " FROM objects WHERE domain = ? AND scope = 0 AND class IN ('user') "
                          "ORDER BY class, name_key";
const char* kChildren = "SELECT " DW_COLUMNS
                        " FROM objects WHERE parent = ? AND scope = 0 AND uniq = '' "
                        "ORDER BY rdn_key";
// Takes two parameters, the ends of a half-open key range, where the two statements above take a
// single id; scan binds accordingly.
const char* kQuery = "SELECT " DW_COLUMNS
                     ", attrs FROM objects WHERE path_key >= ? AND path_key < ? "
                     "AND category = 'person' ORDER BY path_key";

// Without the create flag a missing file is an error instead of a new, empty database. The
// negative cache size counts in KiB, so it is about 32 MB whatever the page size.
sqlite3* openFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open the store");
    // The best SQLite offers a read-mostly scan: the file mapped and a roomy page cache.
    sqlite3_exec(db, "PRAGMA mmap_size=268435456; PRAGMA cache_size=-32000", nullptr, nullptr,
                 nullptr);
    return db;
}

// The caller finalizes the statement. The error text is copied into the exception, so it outlives
// the connection's own buffer.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return stmt;
}

// Folds each value into a sum so that every column is really fetched: the text "abc" adds 3 + 97 =
// 100, a null adds 0.
int64_t readRow(sqlite3_stmt* stmt) {
    int64_t sum = 0;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_INTEGER) {
            sum += sqlite3_column_int64(stmt, c);
        } else {
            // The text is fetched before its length, since fetching may convert the value and
            // change the byte count.
            const unsigned char* text = sqlite3_column_text(stmt, c);
            sum += sqlite3_column_bytes(stmt, c) + (text ? text[0] : 0);
        }
    }
    return sum;
}

}  // namespace

RawStore::RawStore(const QString& path) : m_db(openFile(path)) {}

RawStore::~RawStore() {
    sqlite3_close_v2(m_db);
}

// Returns 0 when no row matches.
int64_t RawStore::idOf(const char* sql) {
    sqlite3_stmt* stmt = prepare(m_db, sql);
    const int64_t id = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return id;
}

// An empty boundText selects the one-parameter statements and binds boundId; otherwise the text
// must end in a comma, because its last character is replaced to form the upper end.
// "dc=example,dc=big," runs up to "dc=example,dc=big-", as '-' directly follows ',' in ASCII.
int64_t RawStore::scan(const char* sql, int64_t boundId, const QString& boundText) {
    sqlite3_stmt* stmt = prepare(m_db, sql);
    if (boundText.isEmpty()) {
        sqlite3_bind_int64(stmt, 1, boundId);
    } else {
        const QByteArray from = boundText.toUtf8();
        QByteArray to = from;
        to.back() = '-';  // the end of the key range: every key below starts with from
        // SQLite has to copy both keys, because the byte arrays are gone before the first step.
        sqlite3_bind_text(stmt, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
    }
    int64_t rows = 0;
    int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += readRow(stmt);
        ++rows;
    }
    sqlite3_finalize(stmt);
    // Using the sum here keeps the column reads from being dead work. A scan without rows returns
    // -1, not 0.
    return sum == 0 ? -1 : rows;
}

int64_t RawStore::winNtUsers() {
    return scan(kWinNtUsers, idOf("SELECT id FROM domains WHERE netbios_key = 'big'"), {});
}

int64_t RawStore::ldapUsersContainer() {
    return scan(kChildren,
                idOf("SELECT id FROM objects WHERE path_key = 'dc=example,dc=big,cn=users,'"), {});
}

int64_t RawStore::usersQuery() {
    return scan(kQuery, 0, QStringLiteral("dc=example,dc=big,"));
}

// The target needs an objects table with the same columns in the same order, as the insert names
// none.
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
                row.push_back(text ? Value(std::string(text, size_t(sqlite3_column_bytes(stmt, c))))
                                   : Value());
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
    sqlite3* db = openFile(emptyStore);
    // Set before the transaction begins, since SQLite does not change the journal mode inside one.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    std::string insert = "INSERT INTO objects VALUES(?";
    for (int c = 1; c < columns; ++c) insert += ",?";
    insert += ")";
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = prepare(db, insert.c_str());
    for (const std::vector<Value>& row : rows) {
        for (int c = 0; c < columns; ++c) {
            const Value& v = row[size_t(c)];
            // No copy is needed, as rows outlives the statement. Parameters count from 1, columns
            // from 0.
            if (v)
                sqlite3_bind_text(stmt, c + 1, v->data(), int(v->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(stmt, c + 1);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        // A stepped statement must be reset before it can be bound again; old bindings stay, but
        // each round overwrites them all.
        sqlite3_reset(stmt);
    }
    // A statement left open would make the close below wait for it, and the journal copy would
    // escape the timing.
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);  // closing copies the journal into the file, as a store's close does
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace benchtable

#include "platform/adsi/embedded/Sqlite.h"

#include <sqlite3.h>

#include <utility>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/StoreErrors.h"

namespace platform::embedded {

using directory::DirError;
namespace err = directory::err;

namespace {

// Long enough for another copy of the program to finish a change, short enough that a stuck
// one is reported instead of freezing the window.
constexpr int kBusyTimeoutMs = 5000;

// Every connection of a store reads and writes it, and is used by one thread at a time.
constexpr int kConnection = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// The largest map SQLite allows (its default upper bound, just under 2 GiB): a map is only
// address space, its pages resident as they are read, and one smaller than the store leaves
// the rest of a large network to be copied into the page cache row by row.
constexpr const char* kWholeStoreMap = "PRAGMA mmap_size=2147418112";

}  // namespace

Database::Database(const QString& path, bool create) : m_path(path), m_shownPath(path) {
    try {
        m_writer = open(kConnection | (create ? SQLITE_OPEN_CREATE : 0));
        // Set before anything is written: a WAL file keeps the page size it was made with.
        // Listings that read pages one at a time make a quarter of the reads with 16 KiB pages.
        if (create) exec(m_writer, "PRAGMA page_size=16384");
        exec(m_writer, "PRAGMA journal_mode=WAL");
        configure(m_writer);
        tuneForScans(m_writer, false);
        // The snapshot connection opens with the first listing: a start that lists nothing
        // does not wait for a second connection and its own reading of the schema.
        m_snapshots = true;
    } catch (...) {
        close();
        throw;
    }
}

Database::Database(const QString& path, Building building)
    : m_path(path), m_shownPath(building.shownPath.isEmpty() ? path : building.shownPath) {
    try {
        m_writer = open(kConnection);
        // The page size of every new store, set before anything is written.
        exec(m_writer, "PRAGMA page_size=16384");
        // Exclusive: no lock is taken and given back per statement, no shared-memory index
        // is made when the file turns to WAL at the end. No journal: a build that breaks off
        // is thrown away whole, never rolled back. A small cache: pages written go to the
        // file as the build goes on (storefile::NewFile has the disk write them meanwhile).
        exec(m_writer, "PRAGMA locking_mode=EXCLUSIVE");
        exec(m_writer, "PRAGMA journal_mode=OFF");
        exec(m_writer, "PRAGMA synchronous=OFF");
        // The builder gives every row its parent's id, and may store a container after the
        // children it read first: a check of each row's parent would fail them.
        exec(m_writer, "PRAGMA foreign_keys=OFF");
        // Whatever SQLite sorts goes to temporary files, not memory, and the pages read back
        // go through the small cache, not a map: every page read through a map would count
        // as the import's memory, which stays bounded whatever the network's size.
        exec(m_writer, "PRAGMA temp_store=FILE");
        exec(m_writer, "PRAGMA cache_size=-16384");
        exec(m_writer, "PRAGMA mmap_size=0");
    } catch (...) {
        close();
        throw;
    }
}

Database::Database(const InMemory& memory)
    : m_path(QStringLiteral(":memory:")), m_shownPath(memory.shownPath) {
    try {
        m_writer = open(kConnection | SQLITE_OPEN_CREATE);
        exec(m_writer, "PRAGMA page_size=16384");
        // The journal a rollback needs, kept in memory as the pages are.
        exec(m_writer, "PRAGMA journal_mode=MEMORY");
        // As in a build: a container may be stored after the children read first.
        exec(m_writer, "PRAGMA foreign_keys=OFF");
        exec(m_writer, "PRAGMA temp_store=MEMORY");
    } catch (...) {
        close();
        throw;
    }
}

void Database::finishBuilding() {
    try {
        if (m_writing) fail("a build ended inside a transaction");
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_writer, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) !=
            SQLITE_OK)
            fail("PRAGMA journal_mode=WAL");
        const bool wal =
            sqlite3_step(stmt) == SQLITE_ROW &&
            sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal") ==
                0;
        sqlite3_finalize(stmt);
        if (!wal) fail("PRAGMA journal_mode=WAL");
    } catch (...) {
        close();
        throw;
    }
    // The last connection to close writes what the WAL holds into the file and removes it.
    for (Idle* idle : {&m_idleWriter, &m_idleReader}) {
        for (auto& [sql, statements] : *idle) {
            for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
        }
        idle->clear();
    }
    sqlite3* connection = std::exchange(m_writer, nullptr);
    if (sqlite3_close(connection) != SQLITE_OK) {
        DirError failure = storeFailure(connection, m_shownPath, "close");
        sqlite3_close_v2(connection);
        throw failure;
    }
}

void Database::configure(sqlite3* connection) {
    exec(connection, "PRAGMA synchronous=NORMAL");
    exec(connection, "PRAGMA foreign_keys=ON");
}

sqlite3* Database::reader() {
    if (!m_reader && m_snapshots) {
        sqlite3* connection = open(kConnection);
        try {
            configure(connection);
            tuneForScans(connection, true);
        } catch (...) {
            sqlite3_close_v2(connection);
            throw;
        }
        m_reader = connection;
    }
    return m_reader;
}

void Database::tuneForScans(sqlite3* connection, bool reader) {
    if (!reader) {
        // Through a memory map SQLite hands rows over from the file's pages without copying
        // each into its cache first; the large cache lets an import build a whole network in
        // one transaction without spilling pages to the journal half-way.
        exec(connection, kWholeStoreMap);
        exec(connection, "PRAGMA cache_size=-65536");
        return;
    }
    // The listings' connection reads the objects table from end to end. Every page of the
    // file that a memory map has handed over stays resident and counts as the program's
    // memory while the map lasts: mapping a whole large network would hold all of it (86 MB
    // at the peak with 100,000 users listed). So nothing is mapped, and the pages are read
    // into a cache of SQLite's default size (2 MB), which a scan recycles: with 16 KiB pages a
    // read costs less than the faults that mapping the same pages takes, one a 4 KiB page.
    exec(connection, "PRAGMA mmap_size=0");
    exec(connection, "PRAGMA cache_size=-2000");
}

Database::~Database() {
    close();
}

sqlite3* Database::open(int flags) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &connection, flags, nullptr) != SQLITE_OK) {
        DirError failure = storeFailure(connection, m_shownPath, "open");
        sqlite3_close(connection);
        throw failure;
    }
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    return connection;
}

void Database::close() {
    for (Idle* idle : {&m_idleWriter, &m_idleReader}) {
        for (auto& [sql, statements] : *idle) {
            for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
        }
        idle->clear();
    }
    sqlite3_close_v2(m_reader);
    sqlite3_close_v2(m_writer);
    m_reader = m_writer = nullptr;
}

sqlite3_stmt* Database::acquire(const char* sql, bool listing) {
    const bool snapshot = listing && !m_writing && reader();
    Idle& idle = snapshot ? m_idleReader : m_idleWriter;
    auto it = idle.find(sql);
    if (it != idle.end() && !it->second.empty()) {
        sqlite3_stmt* stmt = it->second.back();
        it->second.pop_back();
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3* connection = snapshot ? m_reader : m_writer;
    if (sqlite3_prepare_v2(connection, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(connection, sql);
    return stmt;
}

void Database::release(const char* sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    Idle& owner = sqlite3_db_handle(stmt) == m_writer ? m_idleWriter : m_idleReader;
    std::vector<sqlite3_stmt*>& idle = owner[sql];
    if (idle.size() < 4)
        idle.push_back(stmt);
    else
        sqlite3_finalize(stmt);
}

void Database::exec(const char* sql) {
    exec(handle(), sql);
}

void Database::exec(sqlite3* connection, const char* sql) {
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(connection, sql);
}

void Database::begin() {
    exec(m_writer, "BEGIN IMMEDIATE");
    m_writing = true;
}

void Database::commit() {
    exec(m_writer, "COMMIT");
    m_writing = false;
}

void Database::rollback() {
    m_writing = false;
    sqlite3_exec(m_writer, "ROLLBACK", nullptr, nullptr, nullptr);
}

int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(handle());
}

int Database::changes() const {
    return sqlite3_changes(handle());
}

void Database::fail(const char* what) const {
    fail(handle(), what);
}

void Database::fail(sqlite3* connection, const char* what) const {
    throw storeFailure(connection, m_shownPath, what);
}

Statement::Statement(Database& db, const char* sql, bool listing) : m_db(db), m_sql(sql) {
    m_stmt = db.acquire(sql, listing);
}

Statement::~Statement() {
    m_db.release(m_sql.c_str(), m_stmt);
}

Statement& Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    // Most texts bound are short and ASCII: narrowed on the stack (SQLite copies them) rather
    // than converted into a new array.
    char ascii[256];
    const qsizetype n = value.size();
    if (n <= qsizetype(sizeof(ascii))) {
        const QChar* units = value.constData();
        qsizetype i = 0;
        while (i < n && units[i].unicode() < 0x80) {
            ascii[i] = char(units[i].unicode());
            ++i;
        }
        if (i == n) {
            sqlite3_bind_text(m_stmt, index, ascii, static_cast<int>(n), SQLITE_TRANSIENT);
            return *this;
        }
    }
    QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindInPlace(int index, std::string_view utf8) {
    // A null pointer would bind NULL, not the empty text.
    sqlite3_bind_text(m_stmt, index, utf8.empty() ? "" : utf8.data(), static_cast<int>(utf8.size()),
                      SQLITE_STATIC);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_CONSTRAINT) throw DirError(err::E_ADS_OBJECT_EXISTS);
    m_db.fail(sqlite3_db_handle(m_stmt), sqlite3_sql(m_stmt));
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

// Listings read several texts of every row, mostly short and ASCII: those are widened in
// place, which costs less than the general conversion.
QString Statement::text(int column) const {
    const std::string_view utf8 = view(column);
    return textOfUtf8(utf8.data(), int(utf8.size()));
}

QString textOfUtf8(const char* data, int size) {
    if (!data) return QString();
    return textOfUtf8(std::string_view(), data, size);
}

QString textOfUtf8(std::string_view asciiPrefix, const char* data, int size) {
    unsigned char any = 0;
    for (int i = 0; i < size; ++i) any |= static_cast<unsigned char>(data[i]);
    if (any >= 0x80)
        return QLatin1StringView(asciiPrefix.data(), qsizetype(asciiPrefix.size())) +
               QString::fromUtf8(data, size);
    QString text(qsizetype(asciiPrefix.size()) + size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (char c : asciiPrefix) *out++ = char16_t(c);
    for (int i = 0; i < size; ++i) *out++ = char16_t(static_cast<unsigned char>(data[i]));
    return text;
}

std::string Statement::bytes(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string();
}

// Each sqlite3_column_* call takes the connection's lock and checks for a failure, about as
// much as reading a short text, and a listing reads a dozen columns of every row: the text
// and its size are read from the column's value instead, with one such call. Both
// connections are used by one thread at a time (NOMUTEX), where an unprotected value may
// be read.
std::string_view Statement::view(int column) const {
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return data ? std::string_view(data, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.begin();
}

Transaction::~Transaction() {
    if (m_open) m_db.rollback();
}

void Transaction::commit() {
    m_db.commit();
    m_open = false;
}

}  // namespace platform::embedded

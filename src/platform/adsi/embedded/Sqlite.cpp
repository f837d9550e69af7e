#include "platform/adsi/embedded/Sqlite.h"

#include <sqlite3.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::embedded {

using directory::DirError;
namespace err = directory::err;

Database::Database(const QString& path, bool create) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        QString message = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DirError(err::E_FILE_NOT_FOUND,
                       QStringLiteral("The network store cannot be opened: ") + message);
    }
    sqlite3_busy_timeout(m_db, 10000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
    tuneForScans();
}

void Database::tuneForScans() {
    // Listings read the objects table from end to end: through a memory map SQLite hands the
    // rows over from the file's pages without copying each page into its cache first. The
    // larger cache lets an import build a whole network in one transaction without spilling
    // pages to the journal half-way.
    exec("PRAGMA mmap_size=268435456");
    exec("PRAGMA cache_size=-65536");
}

Database::~Database() {
    for (auto& [sql, statements] : m_idle) {
        for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* Database::acquire(const char* sql) {
    auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->second.empty()) {
        sqlite3_stmt* stmt = it->second.back();
        it->second.pop_back();
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(sql);
    return stmt;
}

void Database::release(const char* sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::vector<sqlite3_stmt*>& idle = m_idle[sql];
    if (idle.size() < 4)
        idle.push_back(stmt);
    else
        sqlite3_finalize(stmt);
}

void Database::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        throw DirError(err::E_FAIL, QStringLiteral("The network store failed: ") + text);
    }
}

int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

void Database::fail(const char* what) const {
    throw DirError(err::E_FAIL,
                   QStringLiteral("The network store failed (%1): %2")
                       .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
}

Statement::Statement(Database& db, const char* sql) : m_db(db), m_sql(sql) {
    m_stmt = db.acquire(sql);
}

Statement::~Statement() {
    m_db.release(m_sql.c_str(), m_stmt);
}

Statement& Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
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

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_CONSTRAINT) throw DirError(err::E_ADS_OBJECT_EXISTS);
    m_db.fail(sqlite3_sql(m_stmt));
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

QString Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

std::string Statement::bytes(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string();
}

std::string_view Statement::view(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, column)))
                : std::string_view();
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (m_open) sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    m_open = false;
}

}  // namespace platform::embedded

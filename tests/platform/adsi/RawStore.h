#pragma once
// Reaches a store file with plain SQLite, past the platform, as damage or another program
// would: run a statement, read one value.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>

namespace adsitest {

inline void rawExec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

// The first column of the first row, as text; empty when there is none.
inline QString rawValue(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString value;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace adsitest

#include <map>

namespace adsitest {

// Every stored object and membership as text, by object id (memberships under the group's
// id), so a test can see that nothing but the rows it meant changed.
inline std::map<int64_t, QString> rawRows(const QString& path) {
    std::map<int64_t, QString> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        const char* sql =
            "SELECT id, guid || '|' || quote(parent) || '|' || class || '|' || rdn || '|' || name "
            "|| '|' || "
            "quote(dn) || '|' || attrs || '|' || quote(secret) || '|' || coalesce((SELECT "
            "group_concat(member_id) FROM members WHERE group_id = objects.id), '') FROM objects";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows[sqlite3_column_int64(stmt, 0)] =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace adsitest

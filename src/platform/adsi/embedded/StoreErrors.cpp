/*
 * Turns SQLite result codes into the DirError that callers throw: the connection overload fetches
 * the code and logs the technical detail, then hands over to the code overload, which picks the
 * error number and the sentence.
 */
#include "platform/adsi/embedded/StoreErrors.h"

#include <sqlite3.h>

#include <QLoggingCategory>

#include "directory/ErrorCodes.h"

namespace platform::embedded {

namespace err = directory::err;

namespace {

// The threshold is warning, so the debug line below stays silent until logging rules enable this
// category.
Q_LOGGING_CATEGORY(lcStore, "dirwarden.store", QtWarningMsg)

QString explanation(int code) {
    // The low byte is the primary code: SQLITE_IOERR_READ, 266, gives 10, SQLITE_IOERR. Each text
    // completes "The network file <path> ", so it starts in lower case and ends with a full stop.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral(
                "is busy: another program is changing it. Try again in a moment.");
        case SQLITE_READONLY:
            return QStringLiteral("is read-only, so nothing can be changed in it.");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("is damaged.");
        // SQLITE_ERROR is also what a statement naming a missing table or column gets.
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return QStringLiteral("is damaged or was made by another version of the program.");
        case SQLITE_FULL:
            return QStringLiteral("cannot grow: its disk is full.");
        case SQLITE_IOERR:
            return QStringLiteral("cannot be read or written.");
        case SQLITE_CANTOPEN:
            return QStringLiteral("cannot be opened.");
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("may not be used by this program.");
        case SQLITE_NOMEM:
            return QStringLiteral("cannot be used: there is not enough memory.");
        default:
            return QStringLiteral("failed: ") + QString::fromUtf8(sqlite3_errstr(code)) + u'.';
    }
}

}  // namespace

directory::DirError storeFailure(sqlite3* db, const QString& path, const char* what) {
    // SQLite leaves the handle null when it cannot allocate one. Call this before closing db or
    // using it again, since the code is that of its latest call.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    qCDebug(lcStore) << "store failure on" << path << "in" << what << ":"
                     << (db ? sqlite3_errmsg(db) : "no connection");
    return storeFailure(code, path);
}

directory::DirError storeFailure(int code, const QString& path) {
    const int number = (code & 0xff) == SQLITE_CANTOPEN ? err::E_FILE_NOT_FOUND : err::E_FAIL;
    // The two-argument arg() substitutes in one pass, so a "%2" within the path stays as it is.
    return directory::DirError(
        number, QStringLiteral("The network file %1 %2").arg(path, explanation(code)));
}

}  // namespace platform::embedded

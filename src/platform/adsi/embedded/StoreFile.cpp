#include "platform/adsi/embedded/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/StoreErrors.h"

namespace platform::embedded::storefile {

using directory::DirError;
namespace err = directory::err;

namespace {

[[noreturn]] void refuse(int32_t number, const QString& path, const QString& why) {
    throw DirError(number, QStringLiteral("The network file %1 %2").arg(path, why));
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error)).toLower();
}

// True when the file is a database in WAL mode.
bool checkKind(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno == ENOENT) refuse(err::E_FILE_NOT_FOUND, path, QStringLiteral("does not exist."));
        refuse(err::E_ACCESSDENIED, path,
               QStringLiteral("cannot be reached: ") + systemReason(errno) + u'.');
    }
    if (S_ISLNK(st.st_mode) && ::stat(native.constData(), &st) != 0)
        refuse(err::E_FILE_NOT_FOUND, path,
               QStringLiteral("is a link to %1, which does not exist.")
                   .arg(QFileInfo(path).symLinkTarget()));
    if (S_ISDIR(st.st_mode)) refuse(err::E_ACCESSDENIED, path, QStringLiteral("is a folder."));
    if (!S_ISREG(st.st_mode)) refuse(err::E_ACCESSDENIED, path, QStringLiteral("is not a file."));
    // A file that can be read but not written opens; its changes fail as read-only.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        refuse(err::E_ACCESSDENIED, path,
               QStringLiteral("cannot be read: ") + systemReason(errno) + u'.');
    // A database file in WAL mode says so in its header: both format versions are 2.
    static constexpr char kMagic[] = "SQLite format 3";
    char header[20] = {};
    const bool wal = ::pread(fd, header, sizeof header, 0) == sizeof header &&
                     std::memcmp(header, kMagic, sizeof kMagic) == 0 && header[18] == 2 &&
                     header[19] == 2;
    ::close(fd);
    return wal;
}

// The code of the last step and the format the meta table names, read and nothing else.
std::pair<int, QString> readFormat(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'format'", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    QString format;
    if (rc == SQLITE_ROW)
        format = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    const int code = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    return {code, format};
}

void judgeFormat(int code, const QString& format, const QString& path) {
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_IOERR ||
        (code & 0xff) == SQLITE_CORRUPT)
        throw storeFailure(code, path);
    if (format == QLatin1String(kFormat)) return;
    if (format.startsWith(QLatin1String("dirwarden-network-")))
        refuse(err::E_INVALID_DATA, path,
               QStringLiteral("was made by another version of the program."));
    refuse(err::E_INVALID_DATA, path, QStringLiteral("is not a network file."));
}

// Reads the format and nothing else, so a refused file stays as it was. The connection may
// write, so that on a file in WAL mode it can remove the journal files it opened when it
// closes, instead of leaving them beside another program's file.
void checkFormatAlone(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        DirError failure = storeFailure(db, path, "open to check");
        sqlite3_close(db);
        throw failure;
    }
    sqlite3_busy_timeout(db, 5000);
    const auto [code, format] = readFormat(db);
    sqlite3_close(db);
    judgeFormat(code, format, path);
}

}  // namespace

bool checkExisting(const QString& path) {
    if (checkKind(path)) return true;
    checkFormatAlone(path);
    return false;
}

void checkFormat(sqlite3* db, const QString& path) {
    const auto [code, format] = readFormat(db);
    judgeFormat(code, format, path);
}

bool nothingAt(const QString& path) {
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

void makeFolders(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QStringList missing;
    for (QString f = folder; !f.isEmpty() && nothingAt(f); f = QFileInfo(f).absolutePath()) {
        missing.prepend(f);
        if (f == QFileInfo(f).absolutePath()) break;
    }
    for (const QString& f : missing) {
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST)
            refuse(
                err::E_ACCESSDENIED, path,
                QStringLiteral("cannot be made: folder %1: ").arg(f) + systemReason(errno) + u'.');
    }
}

void createEmpty(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        refuse(err::E_ACCESSDENIED, path,
               QStringLiteral("cannot be made: ") + systemReason(errno) + u'.');
    // The mode asked for passes through the umask, which can only take bits away.
    ::fchmod(fd, 0600);
    ::close(fd);
}

}  // namespace platform::embedded::storefile

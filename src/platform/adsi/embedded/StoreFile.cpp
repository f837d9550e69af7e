#include "platform/adsi/embedded/StoreFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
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

// The files SQLite keeps beside a database file.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

const QString kBuildingTag = QStringLiteral(".building-");

void removeWithJournals(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
    for (const char* suffix : kJournalSuffixes)
        ::unlink(QFile::encodeName(path + QLatin1String(suffix)).constData());
}

// An open file made owner-only and locked.
int lockedOwnerOnly(int fd) {
    ::flock(fd, LOCK_EX);
    // The mode asked for passes through the umask, which can only take bits away.
    ::fchmod(fd, 0600);
    return fd;
}

// Makes the file at path, owner-only and locked, or returns -1 with errno set. The file is
// made nameless, locked and only then linked to its name, so that no other process's
// clean-up can find it unlocked and take it for an abandoned one. Where a file system cannot
// make nameless files, it is made and locked at once, with a gap of a few instructions.
int createLocked(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int nameless = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (nameless >= 0) {
        lockedOwnerOnly(nameless);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(nameless);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            return nameless;
        const int error = errno;
        ::close(nameless);
        errno = error;
        if (error == EEXIST) return -1;
    }
    const int fd =
        ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd < 0 ? -1 : lockedOwnerOnly(fd);
}

void syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames from to to unless something is at to; false (errno EEXIST) when something is.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse by itself: a hard link can, where there are links.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    if (!nothingAt(QFile::decodeName(to))) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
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

NewFile::NewFile(const QString& path, bool writeAhead) : m_path(path) {
    removeAbandonedBuilds(path);
    for (int attempt = 0;; ++attempt) {
        m_building =
            path + kBuildingTag +
            QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
        m_lock = createLocked(m_building);
        if (m_lock >= 0) break;
        if (errno != EEXIST || attempt >= 16)
            refuse(err::E_ACCESSDENIED, path,
                   QStringLiteral("cannot be made: ") + systemReason(errno) + u'.');
    }
    try {
        if (writeAhead) startWriting();
    } catch (...) {
        removeWithJournals(m_building);
        ::close(m_lock);
        throw;
    }
}

void NewFile::startWriting() {
    m_writer = std::jthread([fd = m_lock](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        const auto stopped = [&] { return stop.stop_requested(); };
        while (!woken.wait_for(lock, stop, std::chrono::milliseconds(50), stopped)) {
            // Starts the writing of the pages written so far; waits for none of it.
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    });
}

NewFile::~NewFile() {
    stopWriting();
    if (!m_placed) removeWithJournals(m_building);
    if (m_lock >= 0) ::close(m_lock);
}

void NewFile::stopWriting() {
    if (m_writer.joinable()) {
        m_writer.request_stop();
        m_writer.join();
    }
}

void NewFile::place(bool replace) {
    stopWriting();
    if (::fsync(m_lock) != 0)
        refuse(err::E_FAIL, m_path,
               QStringLiteral("cannot be written to the disk: ") + systemReason(errno) + u'.');
    const QByteArray from = QFile::encodeName(m_building);
    const QByteArray to = QFile::encodeName(m_path);
    // A journal beside path belongs to the file that was there; the new file would take it
    // for its own.
    if (replace || nothingAt(m_path)) {
        for (const char* suffix : kJournalSuffixes)
            ::unlink(QFile::encodeName(m_path + QLatin1String(suffix)).constData());
    }
    const bool moved =
        replace ? ::rename(from.constData(), to.constData()) == 0 : renameNoReplace(from, to);
    if (!moved) {
        if (errno == EEXIST)
            throw DirError(err::E_ALREADY_EXISTS,
                           QStringLiteral("The network file %1 exists already.").arg(m_path));
        refuse(err::E_ACCESSDENIED, m_path,
               QStringLiteral("cannot be made: ") + systemReason(errno) + u'.');
    }
    m_placed = true;
    syncFolderOf(m_path);
}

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

void checkRoomFor(const QString& path) {
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        throw DirError(err::E_ALREADY_EXISTS,
                       QStringLiteral("The network file %1 exists already.").arg(path));
    if (errno != ENOENT)
        refuse(err::E_ACCESSDENIED, path,
               QStringLiteral("cannot be made: ") + systemReason(errno) + u'.');
}

// A build holds its file locked from the moment it makes it, so a file that can be locked
// is one no build holds any more. The folder is read with the system's calls: a name filter
// of Qt's compiles a regular expression, a fifth of the time every start takes to open the
// store.
void removeAbandonedBuilds(const QString& path) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QByteArray prefix = QFile::encodeName(target.fileName() + kBuildingTag);
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing) return;
    QStringList found;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            found += QFile::decodeName(entry->d_name);
    }
    ::closedir(listing);
    for (const QString& name : found) {
        bool journal = false;
        for (const char* suffix : kJournalSuffixes) journal |= name.endsWith(QLatin1String(suffix));
        if (journal) continue;  // removed with its file
        const QString file = folder + u'/' + name;
        const int fd = ::open(QFile::encodeName(file).constData(),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeWithJournals(file);
        ::close(fd);
    }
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

#include "platform/adsi/ldap/PasswordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::ldap {

using directory::DirError;
namespace err = directory::err;

namespace {

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw DirError(err::E_ACCESSDENIED, QStringLiteral("The password file %1 %2").arg(path, why));
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Closes the descriptor it holds when it goes, however the walk ends.
class Fd {
  public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }

  private:
    int m_fd;
};

// A folder that another user could change could have the file swapped under it. A sticky
// folder (as /tmp) lets nobody but an entry's owner rename or remove it, and every entry the
// walk passes is checked to be the user's or root's, so such a folder is sound too.
void checkFolder(const QString& path, const QString& folder, int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        refuse(path,
               QStringLiteral("lies in %1, which cannot be read: %2").arg(folder, systemError()));
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        refuse(path, QStringLiteral("lies in the folder %1, which belongs to another user; keep "
                                    "it in a folder of yours.")
                         .arg(folder));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        refuse(path, QStringLiteral("lies in the folder %1, which others may change; allow "
                                    "only its owner to write there (chmod go-w).")
                         .arg(folder));
}

// The opened folder at each step must be the one checked, so each is opened below the last
// without following a link; a link on the way is refused, as a link in place of the file is.
int openFolder(const QString& path, int parent, const QString& folder, const QString& name) {
    const int fd = ::openat(parent, QFile::encodeName(name).constData(),
                            O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    struct stat st {};
    if (::fstatat(parent, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        refuse(path, QStringLiteral("is reached through the symbolic link %1; name the folder "
                                    "it points to.")
                         .arg(folder));
    refuse(path, QStringLiteral("cannot be opened: %1: %2").arg(folder, systemError()));
}

// Opens the file after checking every folder above it; never waits, so a pipe or a device
// named as the file cannot hold the program.
int openChecked(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList names = absolute.split(u'/', Qt::SkipEmptyParts);
    if (names.isEmpty()) refuse(path, QStringLiteral("is not a plain file."));
    Fd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    QString at = QStringLiteral("/");
    checkFolder(path, at, folder.get());
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        at = QDir::cleanPath(at + u'/' + names[i]);
        folder.reset(openFolder(path, folder.get(), at, names[i]));
        checkFolder(path, at, folder.get());
    }
    const int fd = ::openat(folder.get(), QFile::encodeName(names.last()).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) refuse(path, QStringLiteral("cannot be opened: %1").arg(systemError()));
    return fd;
}

}  // namespace

QByteArray readPasswordFile(const QString& path) {
    // fstat on the opened file: the checks hold for the file that is read.
    Fd fd(openChecked(path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        refuse(path, QStringLiteral("is not a plain file."));
    if (st.st_uid != ::geteuid())
        refuse(path, QStringLiteral("belongs to another user; it must be yours alone."));
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        refuse(path, QStringLiteral("can be read or changed by others; allow only its owner "
                                    "(chmod 600)."));
    QByteArray content;
    char buffer[512];
    ssize_t n;
    while (content.size() < 4096 && (n = ::read(fd.get(), buffer, sizeof buffer)) > 0)
        content.append(buffer, n);
    std::memset(buffer, 0, sizeof buffer);
    const qsizetype end = content.indexOf('\n');
    if (end >= 0) content.truncate(end);
    if (content.endsWith('\r')) content.chop(1);
    if (content.isEmpty()) refuse(path, QStringLiteral("is empty."));
    return content;
}

}  // namespace platform::ldap

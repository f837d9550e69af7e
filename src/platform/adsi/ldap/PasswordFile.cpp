/*
 * The file is opened once, and the checks on type, owner and mode are made on that open descriptor
 * before anything is read. A check that fails closes the descriptor and ends in refuse, which
 * throws, so the caller gets either a password that is not empty or a DirError.
 */
#include "platform/adsi/ldap/PasswordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

}  // namespace

QByteArray readPasswordFile(const QString& path) {
    // O_NOFOLLOW and fstat on the opened file: the checks hold for the file that is read.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        refuse(path, QStringLiteral("cannot be opened: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse(path, QStringLiteral("is not a plain file."));
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        refuse(path, QStringLiteral("belongs to another user; it must be yours alone."));
    }
    // One bit for group or others is enough: 0640 is refused, while 0600 and 0400 pass.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        ::close(fd);
        refuse(path, QStringLiteral("can be read or changed by others; allow only its owner "
                                    "(chmod 600)."));
    }
    QByteArray content;
    char buffer[512];
    ssize_t n;
    // Stops once 4096 bytes are held, so a large file is not read whole.
    while (content.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, n);
    ::close(fd);
    // "abc\r\n" gives "abc"; spaces stay, as part of the password.
    const qsizetype end = content.indexOf('\n');
    if (end >= 0) content.truncate(end);
    if (content.endsWith('\r')) content.chop(1);
    // Also met when the first line is blank, whatever follows it.
    if (content.isEmpty()) refuse(path, QStringLiteral("is empty."));
    return content;
}

}  // namespace platform::ldap

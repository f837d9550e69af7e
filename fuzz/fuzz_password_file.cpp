// The password file of a simple bind: whatever it holds, what is read is its first line
// without the line end, or the file is refused when that line is empty.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "directory/DirError.h"
#include "platform/adsi/ldap/PasswordFile.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

QString filePath() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/dirwarden-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/dirwarden-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("password"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = filePath();
    static const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0);
    require(::write(fd, data, size) == ssize_t(size));
    ::close(fd);
    const QByteArray written(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line without its line end, "\n" or "\r\n".
    const qsizetype end = written.indexOf('\n');
    QByteArray line = end < 0 ? written : written.left(end);
    if (line.endsWith('\r')) line.chop(1);
    try {
        const QByteArray password = platform::ldap::readPasswordFile(path);
        require(!password.isEmpty() && line.startsWith(password));
        // A file as short as the fuzzer's inputs is read whole.
        if (size <= 4096) require(password == line);
    } catch (const directory::DirError&) {
        require(line.isEmpty());
    }
    return 0;
}

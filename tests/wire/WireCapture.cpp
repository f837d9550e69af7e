// Loaded before the program (LD_PRELOAD), it keeps a copy of every byte the program sends
// through any socket, as the network sees it: after TLS or Kerberos sealing, which the
// program's libraries do before they write. Each socket's bytes go to a file of their own
// (socket-<descriptor> in $DIRWARDEN_WIRE_CAPTURE), so that a text split over two writes is
// found whole. Without that variable it only passes everything on.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool isSocket(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// Written with the system calls themselves, so that the copy is not copied again.
void keep(int fd, const void* data, size_t size) {
    const char* folder = std::getenv("DIRWARDEN_WIRE_CAPTURE");
    if (!folder || size == 0 || !isSocket(fd)) return;
    char path[4096];
    std::snprintf(path, sizeof path, "%s/socket-%d", folder, fd);
    const int out = static_cast<int>(
        syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (out < 0) return;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const long n = syscall(SYS_write, out, p, size);
        if (n <= 0) break;
        p += n;
        size -= static_cast<size_t>(n);
    }
    syscall(SYS_close, out);
}

void keepVector(int fd, const struct iovec* iov, int count, size_t sent) {
    for (int i = 0; i < count && sent > 0; ++i) {
        const size_t part = iov[i].iov_len < sent ? iov[i].iov_len : sent;
        keep(fd, iov[i].iov_base, part);
        sent -= part;
    }
}

// The next definition of a function, the one this library stands in front of.
template <typename Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static auto* real = next<ssize_t(int, const void*, size_t)>("write");
    const ssize_t n = real(fd, data, size);
    if (n > 0) keep(fd, data, static_cast<size_t>(n));
    return n;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static auto* real = next<ssize_t(int, const struct iovec*, int)>("writev");
    const ssize_t n = real(fd, iov, count);
    if (n > 0) keepVector(fd, iov, count, static_cast<size_t>(n));
    return n;
}

ssize_t send(int fd, const void* data, size_t size, int flags) {
    static auto* real = next<ssize_t(int, const void*, size_t, int)>("send");
    const ssize_t n = real(fd, data, size, flags);
    if (n > 0) keep(fd, data, static_cast<size_t>(n));
    return n;
}

ssize_t sendto(int fd, const void* data, size_t size, int flags, const struct sockaddr* to,
               socklen_t length) {
    static auto* real =
        next<ssize_t(int, const void*, size_t, int, const struct sockaddr*, socklen_t)>("sendto");
    const ssize_t n = real(fd, data, size, flags, to, length);
    if (n > 0) keep(fd, data, static_cast<size_t>(n));
    return n;
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
    static auto* real = next<ssize_t(int, const struct msghdr*, int)>("sendmsg");
    const ssize_t n = real(fd, message, flags);
    if (n > 0)
        keepVector(fd, message->msg_iov, static_cast<int>(message->msg_iovlen),
                   static_cast<size_t>(n));
    return n;
}

int sendmmsg(int fd, struct mmsghdr* messages, unsigned int count, int flags) {
    static auto* real = next<int(int, struct mmsghdr*, unsigned int, int)>("sendmmsg");
    const int n = real(fd, messages, count, flags);
    for (int i = 0; i < n; ++i)
        keepVector(fd, messages[i].msg_hdr.msg_iov,
                   static_cast<int>(messages[i].msg_hdr.msg_iovlen), messages[i].msg_len);
    return n;
}

}  // extern "C"

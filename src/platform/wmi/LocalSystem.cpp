/*
 * Builds the operating-system and computer-system instances of this machine from kernel calls, the
 * user database and small text files. The class name selects one of two builders, and each
 * collects its values through helpers that fall back step by step when a source has nothing. What
 * remains empty becomes a null property or a fixed default. The sources are read again at each
 * request, so two requests can give different memory figures.
 */
#include "platform/wmi/LocalSystem.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QSysInfo>
#include <array>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/wmi/SystemFiles.h"

namespace platform::wmi {

using directory::Variant;
namespace err = directory::err;

namespace {

struct Uname {
    QString sysname, release, version, machine;
};

Uname readUname() {
    utsname u{};
    // On failure the strings are all empty, which the callers turn into null or a default.
    if (uname(&u) != 0) return {};
    return {QString::fromLocal8Bit(u.sysname), QString::fromLocal8Bit(u.release),
            QString::fromLocal8Bit(u.version), QString::fromLocal8Bit(u.machine)};
}

// A text property, or null when the system has no value for it.
Variant textOrNull(const QString& text) {
    // Null tells the caller that the value is unknown, which an empty text would not.
    return text.isEmpty() ? Variant::null() : Variant(text);
}

// The real classes report their 64-bit counters as decimal text.
Variant counter(qint64 value) {
    return Variant(QString::number(value));
}

QString osCaption(const LinuxSources& s, const Uname& u) {
    QHash<QString, QString> release = readAssignments(s.osRelease);
    // The second file is read only when the first yields no assignments at all, not when it merely
    // lacks a name.
    if (release.isEmpty()) release = readAssignments(s.osReleaseFallback);
    if (!release.value(QStringLiteral("PRETTY_NAME")).isEmpty())
        return release.value(QStringLiteral("PRETTY_NAME"));
    if (!release.value(QStringLiteral("NAME")).isEmpty())
        return release.value(QStringLiteral("NAME"));
    // With neither name in the file, the kernel's own name serves, and "Linux" if uname failed
    // too.
    return u.sysname.isEmpty() ? QStringLiteral("Linux") : u.sysname;
}

QString osVendor(const LinuxSources& s) {
    QHash<QString, QString> release = readAssignments(s.osRelease);
    if (release.isEmpty()) release = readAssignments(s.osReleaseFallback);
    // A missing key gives an empty text, which is reported as null.
    return release.value(QStringLiteral("VENDOR_NAME"));
}

struct Memory {
    qint64 totalBytes = 0;
    qint64 freeKb = 0;
    qint64 freeVirtualKb = 0;
};

Memory readMemory(const LinuxSources& s) {
    const QHash<QString, qint64> info = readMeminfo(s.meminfo);
    struct sysinfo si {};
    const bool haveSysinfo = sysinfo(&si) == 0;
    // sysinfo counts memory in blocks of mem_unit bytes, so its figures must be multiplied by the
    // unit. The 1 only stands in when the call failed, and then the figures are not used.
    const qint64 unit = haveSysinfo ? qint64(si.mem_unit) : 1;
    Memory m;
    // meminfo counts in kilobytes and the total is wanted in bytes: 16314076 becomes 16705613824.
    // The sysinfo figure is in bytes once multiplied by its unit.
    m.totalBytes = info.contains(QStringLiteral("MemTotal"))
                       ? info.value(QStringLiteral("MemTotal")) * 1024
                       : (haveSysinfo ? qint64(si.totalram) * unit : 0);
    // What a program could still get without swapping, as the free figure counts it.
    m.freeKb = info.contains(QStringLiteral("MemAvailable"))
                   ? info.value(QStringLiteral("MemAvailable"))
                   : (haveSysinfo ? qint64(si.freeram) * unit / 1024 : 0);
    const qint64 swapFree = info.contains(QStringLiteral("SwapFree"))
                                ? info.value(QStringLiteral("SwapFree"))
                                : (haveSysinfo ? qint64(si.freeswap) * unit / 1024 : 0);
    // Both terms are in kilobytes here, since the sysinfo fallbacks were divided by 1024.
    m.freeVirtualKb = m.freeKb + swapFree;
    return m;
}

QString hostName() {
    std::array<char, 256> name{};
    // The last byte is held back from the call and stays zero, so even a name cut short ends in a
    // NUL.
    if (gethostname(name.data(), name.size() - 1) != 0) return QSysInfo::machineHostName();
    return QString::fromLocal8Bit(name.data());
}

// The NIS domain when one is set, else the DNS domain of the host's name, else the name a
// computer outside any domain reports.
QString domainName() {
    std::array<char, 256> nis{};
    if (getdomainname(nis.data(), nis.size() - 1) == 0) {
        const QString text = QString::fromLocal8Bit(nis.data());
        // Linux reports "(none)" while no NIS domain is set, so that text must not pass for a
        // domain.
        if (!text.isEmpty() && text != QLatin1String("(none)")) return text;
    }
    // Everything after the first dot: "ws1.example.com" gives "example.com", and a plain "ws1"
    // gives an empty text.
    const QString dns = hostName().section(u'.', 1);
    return dns.isEmpty() ? QStringLiteral("WORKGROUP") : dns;
}

QString ownerName() {
    // The strings of the entry point into this buffer, so they are copied into QStrings before the
    // method returns.
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, so
    // both must be tested.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    // The full name is the first comma-separated field of the comment.
    const QString fullName =
        QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : "").section(u',', 0, 0);
    // A blank full name gives way to the login name: a comment of ",,," leads to the login name,
    // "Jane Doe,Room 1" to "Jane Doe".
    return fullName.trimmed().isEmpty() ? QString::fromLocal8Bit(found->pw_name) : fullName;
}

QString computerDescription(const LinuxSources& s) {
    const QString pretty = readAssignments(s.machineInfo).value(QStringLiteral("PRETTY_HOSTNAME"));
    // A name set by the administrator goes before the product name of the hardware.
    if (!pretty.isEmpty()) return pretty;
    return firstLine(s.productName).value_or(QString());
}

Instance operatingSystem(const LinuxSources& s) {
    const Uname u = readUname();
    // FreePhysicalMemory and FreeVirtualMemory below are in kilobytes, while TotalPhysicalMemory
    // of the other class is in bytes.
    const Memory m = readMemory(s);
    return {{QStringLiteral("BuildType"), textOrNull(u.version)},
            {QStringLiteral("Caption"), Variant(osCaption(s, u))},
            {QStringLiteral("CSName"), Variant(hostName().section(u'.', 0, 0))},
            {QStringLiteral("FreePhysicalMemory"), counter(m.freeKb)},
            {QStringLiteral("FreeVirtualMemory"), counter(m.freeVirtualKb)},
            {QStringLiteral("Organization"), textOrNull(osVendor(s))},
            {QStringLiteral("Version"), textOrNull(u.release)}};
}

Instance computerSystem(const LinuxSources& s) {
    const Uname u = readUname();
    // sysconf gives -1 when it cannot tell, and the count is then reported as 1.
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    return {
        {QStringLiteral("Description"), textOrNull(computerDescription(s))},
        {QStringLiteral("Domain"), Variant(domainName())},
        {QStringLiteral("Name"), Variant(hostName().section(u'.', 0, 0))},
        {QStringLiteral("NumberOfProcessors"), Variant(int32_t(processors > 0 ? processors : 1))},
        {QStringLiteral("PrimaryOwnerName"), textOrNull(ownerName())},
        {QStringLiteral("SystemType"), textOrNull(u.machine)},
        {QStringLiteral("TotalPhysicalMemory"), counter(readMemory(s).totalBytes)}};
}

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

}  // namespace

QList<Instance> localInstances(const QString& className, const LinuxSources& sources) {
    if (named(className, "Win32_OperatingSystem")) return {operatingSystem(sources)};
    if (named(className, "Win32_ComputerSystem")) return {computerSystem(sources)};
    throw directory::DirError(err::WBEM_E_INVALID_CLASS);
}

}  // namespace platform::wmi

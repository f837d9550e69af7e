// This computer's management data, read from the running system at each request.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Wmi.h"
#include "platform/wmi/LinuxWmi.h"
#include "support/ErrorNumber.h"
#include "support/WmiProviderScope.h"

using namespace directory;
using testsupport::errorNumber;

namespace {

// The temporary directory belongs to one test and is removed with it, so the written system files
// are not shared.
class LocalManagement : public ::testing::Test {
  protected:
    QTemporaryDir dir;

    // The file is closed when f goes out of scope, so the text is on disk by the time the caller
    // uses the path.
    QString file(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // All five sources point to one path that is never created, so a value can only come from the
    // running system or be null.
    platform::wmi::LinuxSources missing() {
        const QString none = dir.filePath(QStringLiteral("missing"));
        return {none, none, none, none, none};
    }
    // name -> value as text ("null" for null) of the one instance of the class.
    static QMap<QString, QString> values(SWbemServices& services, const QString& cls) {
        QMap<QString, QString> out;
        auto objects = services.InstancesOf(cls, 16);
        auto object = objects->Next();
        EXPECT_TRUE(object) << cls.toStdString();
        // Next returns null after the last instance, so a second object would mean that the class
        // has more than one.
        EXPECT_FALSE(objects->Next()) << "one instance";
        // The expectation above does not stop the test, so a missing object must be caught here
        // before it is used.
        if (!object) return out;
        auto properties = object->Properties_();
        while (auto p = properties->Next())
            out.insert(p->Name(),
                       p->Value().isNull() ? QStringLiteral("null") : p->Value().toText());
        return out;
    }
};

utsname systemUname() {
    utsname u{};
    uname(&u);
    return u;
}

}  // namespace

TEST_F(LocalManagement, PropertiesComeFromTheSystemFilesInTheRealClassesUnits) {
    platform::wmi::LinuxSources sources;
    // The three lines cover a comment to skip, a double-quoted value with escaped quotes inside,
    // and a single-quoted value.
    sources.osRelease = file("os-release",
                             "# comment\nNAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                             "\\\"bookworm\\\"\"\nVENDOR_NAME='The Debian Project'\n");
    // MemFree and MemAvailable differ so that the result shows which one counts. Free physical
    // memory is MemAvailable, 3000000 kB, and adding SwapFree, 500000 kB, gives 3500000 kB of free
    // virtual memory.
    sources.meminfo = file("meminfo",
                           "MemTotal:        8000000 kB\nMemFree:          100000 kB\n"
                           "MemAvailable:    3000000 kB\nSwapTotal:       2000000 kB\n"
                           "SwapFree:         500000 kB\n");
    sources.machineInfo = file("machine-info", "PRETTY_HOSTNAME=\"Build box 3\"\n");
    sources.productName = file("product_name", "Standard PC\n");
    testsupport::WmiProviderScope wmi(sources);
    auto services = GetWmiObject("winmgmts:");
    // These values come from the kernel and not from a file, so the test asks uname itself instead
    // of fixing a text.
    const utsname u = systemUname();

    const auto os = values(*services, "Win32_OperatingSystem");
    // Looking up a name the const map lacks gives an empty string, so a missing property fails its
    // comparison.
    EXPECT_EQ(os["Caption"], "Debian GNU/Linux 12 \"bookworm\"");
    EXPECT_EQ(os["Organization"], "The Debian Project");
    EXPECT_EQ(os["Version"], QString::fromLocal8Bit(u.release));
    EXPECT_EQ(os["BuildType"], QString::fromLocal8Bit(u.version));
    EXPECT_EQ(os["FreePhysicalMemory"], "3000000");  // kilobytes
    EXPECT_EQ(os["FreeVirtualMemory"], "3500000");   // with the free swap
    // The class name is written in lower case here, as class names match without regard to case.
    const auto cs = values(*services, "win32_computersystem");
    // 8000000 kB times 1024 is 8192000000, which does not fit into 32 bits, so the value is
    // compared as text.
    EXPECT_EQ(cs["TotalPhysicalMemory"], "8192000000");  // bytes
    EXPECT_EQ(cs["Description"], "Build box 3");
    EXPECT_EQ(cs["SystemType"], QString::fromLocal8Bit(u.machine));
    EXPECT_GE(cs["NumberOfProcessors"].toInt(), 1);
    EXPECT_FALSE(cs["Domain"].isEmpty());
    EXPECT_EQ(errorNumber([&] { services->InstancesOf("Win32_Process", 16); }),
              err::WBEM_E_INVALID_CLASS);
}

// Each value has its own fallback: the caption becomes the kernel's name, organisation and
// description become null, and the memory figures still come from the real machine.
TEST_F(LocalManagement, WithoutItsFilesTheSystemStillAnswers) {
    testsupport::WmiProviderScope wmi(missing());
    auto services = GetWmiObject("winmgmts:");
    const auto os = values(*services, "Win32_OperatingSystem");
    EXPECT_EQ(os["Caption"], QString::fromLocal8Bit(systemUname().sysname));
    EXPECT_EQ(os["Organization"], "null");
    EXPECT_GT(os["FreePhysicalMemory"].toLongLong(), 0);
    const auto cs = values(*services, "Win32_ComputerSystem");
    EXPECT_EQ(cs["Description"], "null");
    // The machine's real memory: the free kilobytes fit into the total bytes.
    EXPECT_GE(cs["TotalPhysicalMemory"].toLongLong() / 1024, os["FreePhysicalMemory"].toLongLong());
}

TEST_F(LocalManagement, MonikersAndLocatorReachThisComputer) {
    testsupport::WmiProviderScope wmi(missing());
    // Only the part before the first dot counts as the computer's name.
    const QString own = QSysInfo::machineHostName().section(u'.', 0, 0);
    struct Case {
        QString moniker;
        int32_t expected;
    };
    // An expected 0 means that no error was raised. The options in braces, the server and the
    // namespace may each be left out, and slashes may lean either way. A known namespace with a
    // bad form is a syntax error, while a well-formed moniker with another namespace fails on the
    // namespace.
    const Case cases[] = {
        {"winmgmts:", 0},
        {"WinMgmts:{impersonationLevel=impersonate}!\\\\.\\root\\cimv2", 0},
        {"winmgmts:{impersonationLevel=Identify, authenticationLevel=pktPrivacy}", 0},
        {"winmgmts://" + own.toUpper() + "/root/cimv2", 0},
        {"winmgmts:root\\default", err::WBEM_E_INVALID_NAMESPACE},
        {"winmgmts:{impersonationLevel=sometimes}", err::MK_E_SYNTAX},
        {"winmgmts:{privileges=all}", err::MK_E_SYNTAX},
        {"winmgmts:{impersonationLevel=impersonate", err::MK_E_SYNTAX},
        {"winmgmts:root\\cimv2:Win32_Process", err::MK_E_SYNTAX},
        {"winmgmt:", err::MK_E_SYNTAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorNumber([&] { GetWmiObject(c.moniker); }), c.expected)
            << c.moniker.toStdString();
    // The level written in the moniker reaches the security settings of the services object, and
    // the word is matched without regard to case.
    EXPECT_EQ(
        GetWmiObject("winmgmts:{impersonationLevel=identify}")->Security_().ImpersonationLevel(),
        2);

    auto locator = CreateSWbemLocator();
    // An empty name, a dot and the host's own name in either case all mean this computer.
    for (const QString& server : {QString(), QStringLiteral("."), own.toLower(), own.toUpper()}) {
        EXPECT_TRUE(locator->ConnectServer(server, "root\\cimv2", "", "", "", "", 0))
            << server.toStdString();
        // A user name is refused for a local connection, whichever way the computer is named.
        EXPECT_EQ(errorNumber(
                      [&] { locator->ConnectServer(server, "", "someone", "secret", "", "", 0); }),
                  err::WBEM_E_LOCAL_CREDENTIALS)
            << server.toStdString();
    }
}

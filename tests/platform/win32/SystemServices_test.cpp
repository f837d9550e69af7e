/*
 * Exercises the Linux implementation of the system services, both directly and through the program
 * code that calls it. Environment variables choose the Windows version and the directory component
 * version it reports, and a replaceable resolver supplies domain controllers. The fixture installs
 * the services before each test and restores the earlier ones afterwards. Variables must be set
 * before the object that reads them is created.
 */
#include <gtest/gtest.h>

#include <QSysInfo>

#include "core/cGetVersion.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/win32/DomainControllerLookup.h"
#include "platform/win32/LinuxSystemServices.h"
#include "support/ScopedEnv.h"

using testsupport::ScopedEnv;

namespace {

class ThisMachine : public ::testing::Test {
  protected:
    // The services are process-wide, so the ones found here are kept for TearDown.
    void SetUp() override {
        m_previous = directory::installSystemServices(
            std::make_shared<platform::win32::LinuxSystemServices>());
    }
    // The resolver is global too. An empty function takes it out, so that one test's answers do
    // not reach the next.
    void TearDown() override {
        platform::win32::setDomainControllerResolver({});
        directory::installSystemServices(m_previous);
    }
    directory::SystemServices& system() { return directory::systemServices(); }

  private:
    std::shared_ptr<directory::SystemServices> m_previous;
};

// One value of DIRWARDEN_OS and what cGetVersion must make of it. A null or empty setting gives
// the same result as WIN2000.
struct ProfileCase {
    const char* setting;
    bool valid;
    int32_t type;
    const char* versionText;
};

class Profiles : public ThisMachine, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(Profiles, ProfileReachesTheClassifier) {
    const ProfileCase& c = GetParam();
    // cGetVersion requests the version while it is constructed, so the variable has to be in place
    // by then.
    ScopedEnv os("DIRWARDEN_OS", c.setting);
    const cGetVersion version;
    EXPECT_EQ(version.IsValidOS(), c.valid);
    EXPECT_EQ(version.TypeValidOS(), c.type);
    EXPECT_EQ(version.OS_VersionText(), QString::fromUtf8(c.versionText));
}

// A setting is either a profile name, in either case, or the fields platform, major, minor, build
// and service pack text. Numbers may have spaces around them and may be hexadecimal: 0x893 is 2048
// + 144 + 3 = 2195. A version can be described correctly and still be invalid, as nt4sp3 is while
// nt4sp6 is accepted. For nt4sp6a the description shows no service pack at all.
INSTANTIATE_TEST_SUITE_P(
    Named, Profiles,
    ::testing::Values(ProfileCase{nullptr, true, osWin2000, "Windows NT 5.0 Build 2195 SP 4"},
                      ProfileCase{"", true, osWin2000, "Windows NT 5.0 Build 2195 SP 4"},
                      ProfileCase{"WIN2000", true, osWin2000, "Windows NT 5.0 Build 2195 SP 4"},
                      ProfileCase{"nt4sp6", true, osNT4, "Windows NT 4.0 Build 1381 SP 6"},
                      ProfileCase{"nt4sp3", false, osInvalid, "Windows NT 4.0 Build 1381 SP 3"},
                      ProfileCase{"nt4sp6a", false, osInvalid, "Windows NT 4.0 Build 1381"},
                      ProfileCase{"win98", true, osWin98, "Windows 98 4.10 Build 1998"},
                      ProfileCase{"win32s", false, osInvalid, "Win32s 3.10"},
                      ProfileCase{"nt5build2030", false, osInvalid, "Windows NT 5.0 Build 2030"},
                      ProfileCase{"nt6", false, osInvalid, "Windows NT 6.0 Build 6000"},
                      ProfileCase{"2,4,0,1381,Service Pack 6", true, osNT4,
                                  "Windows NT 4.0 Build 1381 SP 6"},
                      ProfileCase{" 2, 5, 0, 0x893 ", true, osWin2000, "Windows NT 5.0 Build 2195"},
                      ProfileCase{"1,4,90,3000,", true, osWin98, "Windows 98 4.90 Build 3000"}));

TEST_F(ThisMachine, UnknownProfileIsReportedAndLeavesTheRecordEmpty) {
    // These are an unknown name, a field that is no number, and a list with too few fields.
    for (const char* setting : {"windows xp", "2,4,zero,1381,x", "2,4,0"}) {
        ScopedEnv os("DIRWARDEN_OS", setting);
        ::testing::internal::CaptureStderr();
        // Construction has to happen between the two capture calls, because that is when the
        // complaint is written.
        const cGetVersion version;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(setting), std::string::npos) << err;
        // A single newline means a single line of complaint, which also quotes the faulty setting.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // In a record left at zero, platform 0 reads as Win32s and the version as 0.0.
        EXPECT_EQ(version.OS_VersionText(), QStringLiteral("Win32s 0.0")) << setting;
        EXPECT_FALSE(version.IsValidOS());
    }
}

// The caller states the size of its record before the call. Any size but the expected one is
// refused here and the version fields stay untouched; the right size is 148 bytes, 128 of them the
// service pack text.
TEST_F(ThisMachine, VersionRequestChecksTheRecordSize) {
    directory::OsVersionRecord record;
    record.recordSize = 156;
    EXPECT_FALSE(system().requestVersion(record));
    EXPECT_EQ(record.majorVersion, 0u);
    record.recordSize = sizeof record;
    EXPECT_TRUE(system().requestVersion(record));
    EXPECT_EQ(record.recordSize, 148u);
}

// 130 characters are cut to the 128 the field holds, which leaves no room for a terminator. The
// text is therefore built with an explicit length, as reading up to a NUL would run past the
// field.
TEST_F(ThisMachine, ServicePackTextFillingTheFieldKeepsNoNul) {
    const std::string setting = "2,4,0,1381," + std::string(130, '4');
    ScopedEnv os("DIRWARDEN_OS", setting.c_str());
    directory::OsVersionRecord record;
    record.recordSize = sizeof record;
    ASSERT_TRUE(system().requestVersion(record));
    EXPECT_EQ(std::string(record.servicePack, sizeof record.servicePack), std::string(128, '4'));
}

// Major and minor are read separately, so 2.x still gives major 2 while its minor fails. The part
// after the dot is a whole number: 2.10 means minor 10, not 1.
TEST_F(ThisMachine, DirectoryVersionFollowsTheSetting) {
    const struct {
        const char* setting;
        std::optional<int32_t> major, minor;
    } cases[] = {{nullptr, 2, 5},          {"3.0", 3, 0},
                 {"2.10", 2, 10},          {"unreadable", std::nullopt, std::nullopt},
                 {"2.x", 2, std::nullopt}, {"7", 7, std::nullopt}};
    for (const auto& c : cases) {
        ScopedEnv adsi("DIRWARDEN_ADSI_VERSION", c.setting);
        const auto component = system().createDirectoryVersion();
        // A DirError becomes an empty optional, so one table can hold both numbers and expected
        // failures.
        const auto read = [](auto member) -> std::optional<int32_t> {
            try {
                return member();
            } catch (const directory::DirError&) {
                return std::nullopt;
            }
        };
        EXPECT_EQ(read([&] { return component->MajorVersion(); }), c.major) << c.setting;
        EXPECT_EQ(read([&] { return component->MinorVersion(); }), c.minor) << c.setting;
    }
    // Here creation itself fails, unlike an unreadable version, where the component exists and
    // only its reads fail.
    ScopedEnv absent("DIRWARDEN_ADSI_VERSION", "absent");
    EXPECT_THROW(system().createDirectoryVersion(), directory::DirError);
}

TEST_F(ThisMachine, ComputerNameIsTheHostsAndMustFit) {
    const QByteArray host =
        platform::win32::computerNameOfHost(QSysInfo::machineHostName()).toLocal8Bit();
    ASSERT_FALSE(host.isEmpty());
    char buffer[256];
    // The length goes in as the buffer's capacity and comes back as the number of characters,
    // without the NUL.
    uint32_t length = sizeof buffer;
    ASSERT_TRUE(system().computerName(buffer, length));
    EXPECT_EQ(QByteArray(buffer, static_cast<qsizetype>(length)), host);

    length = static_cast<uint32_t>(host.size());  // no room for the terminating NUL
    EXPECT_FALSE(system().computerName(buffer, length));
}

// The Shares window compares this name with the computer entries the network lists.
TEST(ComputerName, IsTheHostNameWithoutItsDomain) {
    EXPECT_EQ(platform::win32::computerNameOfHost(QStringLiteral("ws1.corp.example")),
              QStringLiteral("ws1"));
    EXPECT_EQ(platform::win32::computerNameOfHost(QStringLiteral("SALESWS1")),
              QStringLiteral("SALESWS1"));
}

TEST_F(ThisMachine, DomainControllerAnswersInUncFormAndGetDcNameStripsIt) {
    // The resolver returns a bare name, and an empty string means that it knows no controller.
    platform::win32::setDomainControllerResolver([](const QString& domain) {
        return domain.compare(QLatin1String("SALES"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("SALESPDC")
                   : QString();
    });
    char16_t* name = nullptr;
    ASSERT_EQ(system().domainControllerName(u"", u"sales", &name), 0u);
    EXPECT_EQ(QString::fromUtf16(name), QStringLiteral("\\\\SALESPDC"));
    // The name was allocated by the service and must go back through freeBuffer.
    system().freeBuffer(name);

    // The variable still holds the freed pointer, so the null check below shows that a failed
    // lookup overwrites it.
    EXPECT_EQ(system().domainControllerName(u"", u"NOWHERE", &name),
              directory::SystemServices::kDcNotFound);
    EXPECT_EQ(name, nullptr);

    modMain::SetEnvironment(false, true, QString());
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("WinNT://SALES")), QStringLiteral("SALESPDC"));
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("NOWHERE")), QString());
}

TEST_F(ThisMachine, ResolverFailureMeansNoController) {
    // An exception from the resolver must not reach the caller. It ends in the same empty name as
    // a domain nobody knows.
    platform::win32::setDomainControllerResolver(
        [](const QString&) -> QString { throw directory::DirError(directory::err::E_FAIL); });
    modMain::SetEnvironment(false, true, QString());
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("SALES")), QString());
}

}  // namespace

/*
 * Follows the start-up sequence of modMain: the system check, the recording of the flags and the
 * computer name, the ADSI version check, and the hand-over to the main window. The fixture
 * supplies a fake machine, a scripted user interface for the messages, and main window callbacks
 * that write their calls into a list. That list proves both what was called and in which order.
 * Each refusal must show its message and leave the window unopened.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "FakeSystem.h"
#include "core/MainWindowLink.h"
#include "core/modMain.h"
#include "support/ScriptedUi.h"

using coretest::record;

namespace {

// Differs from kOneBlank only by the second blank after "to". This text belongs to a major version
// below 2, the other to major version 2 with a minor version below 5.
const QString kTwoBlanks = QStringLiteral(
    "You must install ADSI version 2.5 or greater in order to  use this program. You are "
    "currently running version ");
const QString kOneBlank = QStringLiteral(
    "You must install ADSI version 2.5 or greater in order to use this program. You are "
    "currently running version ");
const QString kRegister =
    QStringLiteral("You must register the DLL, 'ADsVersion.dll', in order to use this program.");

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        machine.version = record(2, 5, 0, 2195, "Service Pack 4");
        machine.computerName = QByteArray("WS-ADMIN01");
        // "before" is a marker: a test that still finds it knows the computer name was not
        // written.
        modMain::SetEnvironment(false, false, QStringLiteral("before"));
        // The callbacks capture this fixture, so TearDown replaces them before the fixture is
        // destroyed.
        modMain::SetMainWindow({[this](const QString& v) { calls << "SetAdsiVer " + v; },
                                [this](const QString& os) { calls << "SetOS_Text " + os; },
                                [this] { calls << QStringLiteral("Show"); }});
    }
    void TearDown() override { modMain::SetMainWindow({}); }

    coretest::FakeMachine machine;
    coretest::InstalledFake fake{machine};
    testsupport::ScriptedUi ui;
    QStringList calls;
};

// A part without a value counts as 0, so major 2 with no minor reads as 2.0 and is refused.
// refusal is null in accepted rows and is not dereferenced there.
struct VersionCase {
    std::optional<int32_t> major;
    std::optional<int32_t> minor;
    bool accepted;
    const char* versionText;
    const QString* refusal;
};

class VersionCheck : public StartUp, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheck, AcceptsFrom25AndNamesTheVersionOtherwise) {
    const VersionCase& c = GetParam();
    machine.major = c.major;
    machine.minor = c.minor;
    const QString version = QString::fromUtf8(c.versionText);
    // The expected message has to be scripted before the call that shows it.
    if (!c.accepted) ui.expectMessage(*c.refusal + version);

    EXPECT_EQ(modMain::CheckAdsiVersion(), c.accepted);
    EXPECT_EQ(calls, c.accepted ? QStringList{"SetAdsiVer " + version} : QStringList{});
}

// Major and minor are compared as whole numbers. 2.10 passes because 10 is at least 5, although
// 2.1 as a decimal would be too low; 3.0 passes on its major number alone.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCheck,
    ::testing::Values(
        VersionCase{2, 5, true, "2.5", nullptr}, VersionCase{3, 0, true, "3.0", nullptr},
        VersionCase{2, 10, true, "2.10", nullptr}, VersionCase{2, 4, false, "2.4", &kOneBlank},
        VersionCase{1, 0, false, "1.0", &kTwoBlanks}, VersionCase{1, 9, false, "1.9", &kTwoBlanks},
        VersionCase{std::nullopt, std::nullopt, false, "0.0", &kTwoBlanks},
        VersionCase{2, std::nullopt, false, "2.0", &kOneBlank},
        VersionCase{std::nullopt, 5, false, "0.5", &kTwoBlanks}));

// The version cannot even be read here, so the message names the DLL and the window receives no
// version.
TEST_F(StartUp, VersionComponentThatCannotBeCreatedAsksForRegistration) {
    machine.versionComponentInstalled = false;
    ui.expectMessage(kRegister);
    EXPECT_FALSE(modMain::CheckAdsiVersion());
    EXPECT_TRUE(calls.isEmpty());
}

struct FamilyCase {
    directory::OsVersionRecord version;
    bool isWin98;
    bool isWin2000;
    const char* osText;
};

class Family : public StartUp, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(Family, SetsTheFlagsThenHandsOverToTheMainWindow) {
    const FamilyCase& c = GetParam();
    machine.version = c.version;
    // Both flags start as the opposite of what is expected, so Main has to write each of them to
    // pass.
    modMain::SetEnvironment(!c.isWin98, !c.isWin2000, QString());

    modMain::Main();

    EXPECT_EQ(modMain::IsWin98(), c.isWin98);
    EXPECT_EQ(modMain::IsWin2000(), c.isWin2000);
    EXPECT_EQ(modMain::g_strLocalComputer, QStringLiteral("WS-ADMIN01"));
    // The window gets the ADSI version first, then the system text, and is shown last.
    EXPECT_EQ(calls,
              (QStringList{"SetAdsiVer 2.5", "SetOS_Text " + QString::fromUtf8(c.osText), "Show"}));
}

INSTANTIATE_TEST_SUITE_P(
    Families, Family,
    ::testing::Values(FamilyCase{record(2, 5, 0, 2195, "Service Pack 4"), false, true,
                                 "Windows NT 5.0 Build 2195 SP 4"},
                      FamilyCase{record(2, 4, 0, 1381, "Service Pack 6"), false, false,
                                 "Windows NT 4.0 Build 1381 SP 6"},
                      FamilyCase{record(1, 4, 10, 1998, ""), true, false,
                                 "Windows 98 4.10 Build 1998"}));

TEST_F(StartUp, RefusedSystemStopsBeforeNameAndVersionAreRead) {
    machine.version = record(2, 4, 0, 1381, "Service Pack 3");
    // Both flags start True, so that a refusal that wrote them would show.
    modMain::SetEnvironment(true, true, QStringLiteral("before"));
    ui.expectMessage(QStringLiteral(
        "Invalid OS running: You are running Windows NT 4.0 Build 1381 SP 3. You must be running "
        "at least NT 4.0 with SP 4 or greater"));

    modMain::Main();

    EXPECT_TRUE(calls.isEmpty());
    // No version component was created, so start-up ended before the ADSI check.
    EXPECT_EQ(machine.versionComponentsCreated, 0);
    EXPECT_EQ(modMain::g_strLocalComputer, QStringLiteral("before"));
    EXPECT_TRUE(modMain::IsWin98());
    EXPECT_TRUE(modMain::IsWin2000());
}

TEST_F(StartUp, UnreadableComputerNameLeavesItEmptyAndStartUpGoesOn) {
    // Without a name the marker must give way to an empty text, not survive.
    machine.computerName.reset();
    modMain::Main();
    EXPECT_EQ(modMain::g_strLocalComputer, QString());
    EXPECT_EQ(calls.last(), QStringLiteral("Show"));
}

TEST_F(StartUp, OldDirectoryVersionShowsNoWindow) {
    // Only the minor number is changed, which makes the version 2.4.
    machine.minor = 4;
    ui.expectMessage(kOneBlank + QStringLiteral("2.4"));
    modMain::Main();
    EXPECT_TRUE(calls.isEmpty());
    // The environment was recorded before the version check.
    EXPECT_TRUE(modMain::IsWin2000());
    EXPECT_EQ(modMain::g_strLocalComputer, QStringLiteral("WS-ADMIN01"));
}

}  // namespace

/*
 * Tests the helper functions of modMain and modAPI_Error against a fake directory and a fake
 * machine. They cover path recognition, the domain controller lookup, text copied from a pointer,
 * the choice of the object to bind, short names and system error texts. Besides results, the tests
 * look at what the fakes recorded: the paths bound, the domain asked for, and the buffers and
 * components still held. Failures of the directory are expected to reach the caller as DirError.
 */
#include <gtest/gtest.h>

#include "FakeDirectory.h"
#include "FakeSystem.h"
#include "core/modAPI_Error.h"
#include "core/modMain.h"

namespace {

using coretest::FakeDirectory;

TEST(IsLdapPath, ComparesTheFirstSevenCharactersIgnoringCase) {
    const std::pair<const char*, bool> cases[] = {{"LDAP://DC=corp,DC=example", true},
                                                  {"ldap://dc=corp", true},
                                                  {"LdAp://", true},
                                                  {"WinNT://SALES", false},
                                                  {"LDAP:", false},
                                                  {"", false},
                                                  {"LDAP:/DC=corp", false},
                                                  {" LDAP://DC=corp", false}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(modMain::IsLdapPath(QString::fromUtf8(path)), expected) << path;
}

class DomainController : public ::testing::Test {
  protected:
    // The environment is global state, and one test below switches the platform flag on, so each
    // test starts from a known setting.
    void SetUp() override { modMain::SetEnvironment(false, false, QString()); }
    // Runs after each test of the fixture, the refused lookup included: a buffer obtained for the
    // answer has to be given back on every path tested.
    void TearDown() override { EXPECT_EQ(machine.buffersOutstanding, 0); }
    coretest::FakeMachine machine;
    // Declared after machine because it is built on it; members are destroyed in reverse order, so
    // the fake is removed while machine still exists.
    coretest::InstalledFake fake{machine};
};

TEST_F(DomainController, DomainPathAndNameAskForTheSameDomain) {
    machine.dcAnswer = QStringLiteral("\\\\SALESPDC");
    for (const char* argument : {"WinNT://SALES", "SALES", "winnt://SALES"}) {
        EXPECT_EQ(modMain::GetDCName(QString::fromUtf8(argument)), QStringLiteral("SALESPDC"))
            << argument;
        EXPECT_EQ(machine.dcDomainAsked, QStringLiteral("SALES"));
    }
}

TEST_F(DomainController, StripsTwoLeadingBackslashesOnly) {
    // In these literals "\\\\" is two backslashes and "\\" is one. A pair at the start is removed,
    // a single one stays in the name.
    const std::pair<const char*, const char*> answers[] = {
        {"\\\\PDC01", "PDC01"}, {"PDC01", "PDC01"}, {"\\PDC01", "\\PDC01"}, {"", ""}};
    for (const auto& [answer, expected] : answers) {
        machine.dcAnswer = QString::fromUtf8(answer);
        EXPECT_EQ(modMain::GetDCName(QStringLiteral("SALES")), QString::fromUtf8(expected))
            << answer;
    }
}

TEST_F(DomainController, RefusedLookupGivesNothing) {
    machine.dcStatus = directory::SystemServices::kDcNotFound;
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("SALES")), QString());
}

TEST_F(DomainController, NinexPlatformDoesNotAsk) {
    // An answer is prepared so that an empty result can only mean it was not used; the request
    // count confirms that no lookup took place.
    machine.dcAnswer = QStringLiteral("\\\\SALESPDC");
    modMain::SetEnvironment(true, false, QString());
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("WinNT://SALES")), QString());
    EXPECT_EQ(machine.dcRequests, 0);
}

TEST(PtrToStr, CopiesUpToTheNul) {
    EXPECT_EQ(modMain::PtrToStr(nullptr), QString());
    EXPECT_EQ(modMain::PtrToStr(u""), QString());
    // U+1F600 takes two UTF-16 units, and both must be copied. The text after \0 must not appear.
    EXPECT_EQ(modMain::PtrToStr(u"Gr\u00fc\u00dfe \U0001F600\0tail"),
              QStringLiteral("Gr\u00fc\u00dfe \U0001F600"));
}

TEST(GetContainer, BindsTheDomainOrTheComputerInsideIt) {
    FakeDirectory dir;
    dir.add(QStringLiteral("LDAP://DC=corp,DC=example"), QStringLiteral("DC=corp"));
    dir.add(QStringLiteral("WinNT://SALES"), QStringLiteral("SALES"));
    dir.add(QStringLiteral("WinNT://SALES/WS01,computer"), QStringLiteral("WS01"));

    // An LDAP path is bound as it stands, whatever the other two arguments say. For a WinNT path
    // the flag decides: true binds the domain, false appends "/WS01,computer".
    const struct {
        const char* domain;
        const char* computer;
        bool isDomain;
        const char* bound;
    } cases[] = {
        {"LDAP://DC=corp,DC=example", "WS01", false, "LDAP://DC=corp,DC=example"},
        {"LDAP://DC=corp,DC=example", "", true, "LDAP://DC=corp,DC=example"},
        {"WinNT://SALES", "WS01", true, "WinNT://SALES"},
        {"WinNT://SALES", "WS01", false, "WinNT://SALES/WS01,computer"},
    };
    for (const auto& c : cases) {
        // The fake keeps adding to this list, so it is cleared to show that each call binds
        // exactly one path.
        dir.bound.clear();
        const auto object = modMain::GetContainer(QString::fromUtf8(c.domain),
                                                  QString::fromUtf8(c.computer), c.isDomain);
        EXPECT_EQ(dir.bound, QStringList{QString::fromUtf8(c.bound)}) << c.domain << c.isDomain;
        EXPECT_EQ(object->ADsPath(), QString::fromUtf8(c.bound));
    }
    EXPECT_THROW(
        modMain::GetContainer(QStringLiteral("WinNT://SALES"), QStringLiteral("NOPE"), false),
        directory::DirError);
}

// The cut is by position and does not look for "CN=": SERVER01 loses SER and gives VER01. Blanks
// around the rest are trimmed, and a name of three characters or fewer gives an empty text.
TEST(ShortNames, CutThreeCharactersFromAnyRelativeName) {
    FakeDirectory dir;
    const std::pair<const char*, const char*> cases[] = {{"CN=PC1", "PC1"},
                                                         {"CN=  Alice Smith ", "Alice Smith"},
                                                         {"SERVER01", "VER01"},
                                                         {"ABC", ""},
                                                         {"AB", ""},
                                                         {"", ""}};
    for (const auto& [name, expected] : cases) {
        dir.add(QStringLiteral("WinNT://X/") + QString::fromUtf8(name), QString::fromUtf8(name));
        EXPECT_EQ(
            modMain::GetObjectShortName(QStringLiteral("WinNT://X/") + QString::fromUtf8(name)),
            QString::fromUtf8(expected))
            << name;
    }
}

TEST(ShortNames, LdapShortNameTakesThePathWithOrWithoutItsPrefix) {
    FakeDirectory dir;
    dir.add(QStringLiteral("LDAP://CN=PC1,DC=corp,DC=example"), QStringLiteral("CN=PC1"));
    EXPECT_EQ(modMain::GetLdapObjectShortName(QStringLiteral("CN=PC1,DC=corp,DC=example")),
              QStringLiteral("PC1"));
    EXPECT_EQ(modMain::GetLdapObjectShortName(QStringLiteral("LDAP://CN=PC1,DC=corp,DC=example")),
              QStringLiteral("PC1"));
    // Two equal entries: the prefix was added to the first argument and not doubled on the second.
    EXPECT_EQ(dir.bound, QStringList(2, QStringLiteral("LDAP://CN=PC1,DC=corp,DC=example")));
}

TEST(ShortNames, NtContainerIsBoundByTheShortName) {
    FakeDirectory dir;
    dir.add(QStringLiteral("LDAP://DC=corp,DC=example"), QStringLiteral("DC=corp"));
    dir.add(QStringLiteral("WinNT://corp"), QStringLiteral("CORP"))->container = true;
    const auto container = modMain::GetNtContainerFor(QStringLiteral("LDAP://DC=corp,DC=example"));
    EXPECT_EQ(container->Name(), QStringLiteral("CORP"));
    EXPECT_EQ(dir.bound.last(), QStringLiteral("WinNT://corp"));
}

TEST(ShortNames, UnboundPathReachesTheCaller) {
    FakeDirectory dir;
    dir.add(QStringLiteral("LDAP://DC=lonely,DC=example"), QStringLiteral("DC=lonely"));
    EXPECT_THROW(modMain::GetObjectShortName(QStringLiteral("WinNT://NOWHERE")),
                 directory::DirError);
    EXPECT_THROW(modMain::GetLdapObjectShortName(QStringLiteral("CN=NOPE")), directory::DirError);
    // The object exists, its WinNT counterpart does not.
    EXPECT_THROW(modMain::GetNtContainerFor(QStringLiteral("LDAP://DC=lonely,DC=example")),
                 directory::DirError);
}

TEST(ApiErrorText, UsesAFreshComponentForEveryCall) {
    coretest::FakeMachine machine;
    coretest::InstalledFake fake(machine);
    EXPECT_EQ(modAPI_Error::ApiErrorText(5), QStringLiteral("text of 5"));
    EXPECT_EQ(modAPI_Error::ApiErrorText(-2147024891), QStringLiteral("text of -2147024891"));
    // Two calls create two components, and none may stay alive once the text has been returned.
    EXPECT_EQ(machine.errorTextsCreated, 2);
    EXPECT_EQ(machine.errorTextsAlive, 0);
}

TEST(ApiErrorText, ComponentFailureReachesTheCaller) {
    coretest::FakeMachine machine;
    coretest::InstalledFake fake(machine);
    EXPECT_THROW(modAPI_Error::ApiErrorText(0x7fffffff), directory::DirError);
    // The component must be released even when the call for the text throws.
    EXPECT_EQ(machine.errorTextsAlive, 0);
    // From here the component itself cannot be created, which also has to surface as a DirError.
    machine.errorTextInstalled = false;
    EXPECT_THROW(modAPI_Error::ApiErrorText(5), directory::DirError);
}

}  // namespace

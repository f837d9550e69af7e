// Management connections to other computers of the network: who may connect, and what the
// services object then hands out.
#include <gtest/gtest.h>

#include "WmiNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Wmi.h"
#include "support/ErrorNumber.h"
#include "support/TestNetwork.h"
#include "support/WmiProviderScope.h"

using namespace directory;
using testsupport::errorNumber;

namespace {

// Members are built in this order, so the network exists before the provider scope and outlives
// it.
class RemoteManagement : public ::testing::Test {
  protected:
    testsupport::TestNetwork net{wmitest::wmiNetwork()};
    testsupport::WmiProviderScope wmi;

    // Connects through a new locator. A refusal arrives as a DirError, which the tests turn into a
    // number with errorNumber.
    std::shared_ptr<SWbemServices> connect(const QString& server, const QString& user,
                                           const QString& password,
                                           const QString& nameSpace = "root\\cimv2",
                                           const QString& authority = QString()) {
        return CreateSWbemLocator()->ConnectServer(server, nameSpace, user, password, QString(),
                                                   authority, 0);
    }
    // Every property of every instance, "Name=Value", with "!" + number for a failed read.
    static QStringList walk(SWbemServices& services, const QString& cls) {
        QStringList out;
        auto objects = services.InstancesOf(cls, SWbemServices::kReturnImmediately);
        while (auto object = objects->Next()) {
            auto properties = object->Properties_();
            while (auto p = properties->Next()) {
                // The error is caught around a single property, so one failed read leaves the rest
                // of the walk intact.
                try {
                    const Variant v = p->Value();
                    out.append(p->Name() + u'=' +
                               (v.isNull() ? QStringLiteral("null") : v.toText()));
                } catch (const DirError& e) {
                    // Error numbers are negative as signed values, and the cast makes them print
                    // as plain hex, such as 8007000d.
                    out.append(p->Name() + QStringLiteral("!") +
                               QString::number(uint32_t(e.number()), 16));
                }
            }
        }
        return out;
    }
};

}  // namespace

// A wrong password, a disabled account and a user without administrator rights give the same
// number, so the caller cannot tell them apart. A computer that cannot be reached gives a
// different one, even with good credentials.
TEST_F(RemoteManagement, OnlyAnAdministratorOfTheComputerOrItsDomainMayConnect) {
    struct Case {
        const char* server;
        const char* user;
        const char* password;
        int32_t expected;
    };
    // Computer, domain and user names match without regard to case, and the server may carry
    // leading backslashes. A password without a user name does not change whose identity is used.
    // A user name without a domain is looked up on the computer first.
    const Case cases[] = {
        {"WS01", "", "", err::WBEM_E_ACCESS_DENIED},  // the caller's own identity
        {"WS01", "", "fake-ann-1", err::WBEM_E_ACCESS_DENIED},
        {"WS01", "CORP\\ann", "fake-ann-1", 0},  // a Domain Admin
        {"\\\\ws01", "corp\\ANN", "fake-ann-1", 0},
        {"WS01", "CORP\\ann", "fake-ann-2", err::WBEM_E_ACCESS_DENIED},
        {"WS01", "CORP\\ned", "fake-ned-1", 0},                            // through a nested group
        {"WS01", "CORP\\uma", "fake-uma-1", err::WBEM_E_ACCESS_DENIED},    // no administrator
        {"WS01", "CORP\\dora", "fake-dora-1", err::WBEM_E_ACCESS_DENIED},  // disabled
        {"WS01", "WS01\\Administrator", "fake-ws01-admin", 0},
        {"WS01", "Administrator", "fake-ws01-admin", 0},  // a local account first
        {"WS01", "kiosk", "fake-kiosk-1", err::WBEM_E_ACCESS_DENIED},
        {"WS01", "NOWHERE\\ann", "fake-ann-1", err::WBEM_E_ACCESS_DENIED},
        {"WS02", "CORP\\ann", "fake-ann-1", err::E_RPC_SERVER_UNAVAILABLE},  // no management
        {"WS99", "CORP\\ann", "fake-ann-1", err::E_RPC_SERVER_UNAVAILABLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorNumber([&] { connect(c.server, c.user, c.password); }), c.expected)
            << c.server << " as " << c.user << " / " << c.password;
    }
    // The domain can come as the authority instead.
    EXPECT_EQ(errorNumber([&] { connect("WS01", "ann", "fake-ann-1", "", "ntlmdomain:CORP"); }), 0);
    // The same credentials were accepted above, so the namespace is the only thing left to refuse.
    EXPECT_EQ(errorNumber([&] { connect("WS01", "CORP\\ann", "fake-ann-1", "root\\default"); }),
              err::WBEM_E_INVALID_NAMESPACE);
}

TEST_F(RemoteManagement, InstancesHandOutTheStoredPropertiesOneByOne) {
    // An empty namespace is accepted and leads to the same classes as root\cimv2.
    auto services = connect("WS01", "CORP\\ann", "fake-ann-1", "");
    // The object is handed out although one of its properties cannot be read. The error appears
    // only when that value is fetched, and the properties after it still follow. A stored null is
    // no error.
    EXPECT_EQ(
        walk(*services, "win32_operatingsystem"),
        (QStringList{"BuildType=Uniprocessor Free", "Caption=Windows 2000 Professional",
                     "FreePhysicalMemory!8007000d", "Organization=null", "Version=5.0.2195"}));
    // The class has two instances here, and walk lists them one after the other, which is why
    // Domain appears twice.
    EXPECT_EQ(walk(*services, "Win32_ComputerSystem"),
              (QStringList{"Domain=CORP", "NumberOfProcessors=2", "Domain=CORP",
                           "NumberOfProcessors=4"}));
    EXPECT_EQ(errorNumber([&] { services->InstancesOf("Win32_Service", 16); }),
              err::WBEM_E_INVALID_CLASS);
}

// The level is checked at each query and not when connecting, so the same services object can lose
// access and regain it.
TEST_F(RemoteManagement, TheImpersonationLevelDecidesWhetherTheComputerAnswers) {
    auto services = connect("WS01", "CORP\\ann", "fake-ann-1");
    EXPECT_EQ(services->Security_().ImpersonationLevel(), SWbemSecurity::kImpersonate);
    // The values 0 and 5 lie just outside the accepted range of 1 to 4.
    for (int32_t bad : {0, 5})
        EXPECT_EQ(errorNumber([&] { services->Security_().setImpersonationLevel(bad); }),
                  err::WBEM_E_INVALID_PARAMETER);
    // Level 1 is a valid setting, so the call succeeds and the refusal comes only with the query
    // that follows.
    services->Security_().setImpersonationLevel(1);
    EXPECT_EQ(errorNumber([&] { services->InstancesOf("Win32_OperatingSystem", 16); }),
              err::WBEM_E_ACCESS_DENIED);
    // Raising the level again is enough; no new connection is needed.
    services->Security_().setImpersonationLevel(3);
    EXPECT_FALSE(walk(*services, "Win32_OperatingSystem").isEmpty());
}

// A moniker has no place for a user name, so the caller's own identity is used, which WS01
// refuses. For an unreachable computer the connection error comes instead of the refusal.
TEST_F(RemoteManagement, AMonikerNamingAnotherComputerCarriesNoCredentials) {
    EXPECT_EQ(errorNumber([] { GetWmiObject("winmgmts:\\\\WS01\\root\\cimv2"); }),
              err::WBEM_E_ACCESS_DENIED);
    EXPECT_EQ(errorNumber([] { GetWmiObject("winmgmts://ws99/root/cimv2"); }),
              err::E_RPC_SERVER_UNAVAILABLE);
}

TEST(ManagementProvider, NothingConnectsWhileNoProviderIsInstalled) {
    // The provider is shared by the whole process. The one removed here has to go back at the end,
    // or later tests would find none.
    auto previous = installWmiProvider(nullptr);
    // Both ways in, locator and moniker, must report the missing provider as an unregistered
    // class.
    EXPECT_EQ(errorNumber([] { CreateSWbemLocator(); }), err::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(errorNumber([] { GetWmiObject("winmgmts:"); }), err::REGDB_E_CLASSNOTREG);
    installWmiProvider(previous);
}

TEST(DemoManagement, EveryComputerAnswersItsDomainAdministrator) {
    testsupport::TestNetwork demo = testsupport::TestNetwork::demo();
    testsupport::WmiProviderScope wmi;
    // The passwords belong to the demo network's own accounts, one administrator for each domain
    // that is walked.
    const std::pair<const char*, const char*> admins[] = {{"CORP", "fake-Corp-Admin-1"},
                                                          {"SALES", "fake-Sales-Admin-1"}};
    int computers = 0;
    for (const auto& [domain, password] : admins) {
        ObjectPtr container = ADsGetObject(QStringLiteral("WinNT://") + domain);
        // The filter limits the listing to computers, since a domain container can hold other
        // kinds of objects too.
        container->SetFilter({QStringLiteral("Computer")});
        for (const ObjectPtr& computer : children(container)) {
            ++computers;
            // The account is qualified with its domain, so it is not looked up among the
            // computer's local accounts.
            auto services = CreateSWbemLocator()->ConnectServer(computer->Name(), "root\\cimv2",
                                                                QString(domain) + "\\Administrator",
                                                                password, QString(), QString(), 0);
            auto os = services->InstancesOf("Win32_OperatingSystem", 16)->Next();
            // This has to stop the test, because the next line uses the object.
            ASSERT_TRUE(os) << computer->Name().toStdString();
            EXPECT_TRUE(os->Properties_()->Next()) << computer->Name().toStdString();
            EXPECT_TRUE(services->InstancesOf("Win32_ComputerSystem", 16)->Next())
                << computer->Name().toStdString();
        }
    }
    // The loops would pass without checking anything if the containers listed no computers, so a
    // minimum is required.
    EXPECT_GE(computers, 10);
}

// A computer's machine-local objects through WinNT, and the schema objects.
#include <gtest/gtest.h>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "platform/adsi/embedded/Management.h"
#include "support/ErrorNumber.h"
#include "support/TestNetwork.h"

using namespace directory;
using testsupport::errorNumber;

namespace {

// GoogleTest makes a new fixture for each test, so every test starts from its own TestNetwork
// built from the same text, and the share deleted or the queue paused in one test is back in the
// next.
class MachineObjects : public ::testing::Test {
  protected:
    testsupport::TestNetwork net{adsitest::smallNetwork()};
    // Binds again by path on every call, so the answer comes from a new object and not from one
    // the test already holds. The read is not neutral: the first one after a request returns the
    // pending number and lets the service settle, so the number of calls in a test matters.
    int32_t status(const QString& service) {
        return ADsGetObject("WinNT://CORP/WS01/" + service + ",service")
            ->GetProperty("Status")
            .toInt32();
    }
};

}  // namespace

TEST_F(MachineObjects, ServicesMoveBetweenStatesAsAServiceManagerLetsThem) {
    IADsService spooler(
        IADsContainer(ADsGetObject("WinNT://CORP/WS01")).GetObject("service", "spooler"));
    EXPECT_EQ(spooler.DisplayName().toText(), "Print Spooler");
    EXPECT_EQ(spooler.HostComputer().toText(), "WinNT://CORP/WS01");
    // Each request shows its pending state to the first read after it.
    spooler.Pause();
    // The service was running (4). The first read shows 6 while the pause is pending, and the
    // second shows the settled 7.
    EXPECT_EQ(status("Spooler"), 6);
    EXPECT_EQ(status("Spooler"), 7);
    // A paused service still counts as running, so Start is refused and Continue is the way back.
    EXPECT_EQ(errorNumber([&] { spooler.Start(); }), err::E_SERVICE_ALREADY_RUNNING);
    spooler.Continue();
    // This one read also settles the service in the running state. Without it Stop would reach a
    // service that is still pending and be refused.
    EXPECT_EQ(status("Spooler"), 5);
    spooler.Stop();
    EXPECT_EQ(status("Spooler"), 3);
    EXPECT_EQ(status("Spooler"), 1);
    // The second read above has settled the service at 1, which is why the error is "not active"
    // and not the one for a pending service.
    EXPECT_EQ(errorNumber([&] { spooler.Stop(); }), err::E_SERVICE_NOT_ACTIVE);
    spooler.Start();
    EXPECT_EQ(status("Spooler"), 2);
    EXPECT_EQ(status("Spooler"), 4);

    IADsService alerter(ADsGetObject("WinNT://CORP/WS01/Alerter"));
    // The network gives Alerter canPause false. The refusal must leave it running, so the read
    // after it still gives 4.
    EXPECT_EQ(errorNumber([&] { alerter.Pause(); }), err::E_INVALID_SERVICE_CONTROL);
    EXPECT_EQ(status("Alerter"), 4);
    // Fax has StartType 4 in the network, which makes Start fail as disabled. The path also leaves
    // out the domain and names the computer directly.
    IADsService fax(ADsGetObject("WinNT://WS01/Fax,service"));
    EXPECT_EQ(errorNumber([&] { fax.Start(); }), err::E_SERVICE_DISABLED);
    // Start takes no argument. With one passed, the call fails as an unknown name before the
    // disabled start type is looked at.
    EXPECT_EQ(errorNumber([&] { fax->Invoke("Start", {Variant(1)}); }), err::DISP_E_UNKNOWNNAME);
}

TEST_F(MachineObjects, TheFileServiceHoldsSharesSessionsAndResources) {
    // The three paths reach the same object: without a class, in another letter case, and without
    // the domain but with the class. The whole body runs for each of them.
    for (const char* path : {"WinNT://CORP/WS01/LanmanServer", "WinNT://CORP/WS01/lanmanserver",
                             "WinNT://WS01/LanmanServer,FileService"}) {
        IADsFileService files(ADsGetObject(path));
        EXPECT_EQ(files->Class(), "FileService");
        QStringList shares;
        for (const ObjectPtr& s : children(files.object())) shares.append(s->Name());
        EXPECT_EQ(shares, (QStringList{"Public", "Vault"})) << path;
        QStringList sessions;
        // Joins name and connect time, so the single session with ConnectTime 3725 becomes
        // ALICE\WS02:3725.
        for (const ObjectPtr& s : children(files.Sessions().toObject()))
            sessions.append(s->Name() + u':' + IADsSession(s).ConnectTime().toText());
        EXPECT_EQ(sessions, QStringList{"ALICE\\WS02:3725"});
        for (const ObjectPtr& r : children(files->GetProperty("Resources").toObject())) {
            EXPECT_EQ(IADsResource(r).User().toText(), "");
            EXPECT_EQ(IADsResource(r).LockCount().toInt32(), 1);
        }
    }
    IADsFileShare vault(ADsGetObject("WinNT://CORP/WS01/LanmanServer/Vault"));
    // The network lists Path under deniedProperties for this share, so only that property is
    // refused. Description stays readable, and CurrentUserCount, which the network leaves out,
    // reads as 0.
    EXPECT_EQ(errorNumber([&] { vault.Path(); }), err::E_ACCESSDENIED);
    EXPECT_EQ(vault.Description().toText(), "Secret");
    EXPECT_EQ(vault.CurrentUserCount().toInt32(), 0);
    IADsFileShare pub(ADsGetObject("WinNT://CORP/WS01/LanmanServer/public"));
    EXPECT_EQ(pub.CurrentUserCount().toInt32(), 2);
    // The setter changes only this object until SetInfo writes it. Reading through a new bind to
    // the same path then proves that 10 reached the store.
    pub.setMaxUserCount(int32_t(10));
    pub->SetInfo();
    EXPECT_EQ(IADsFileShare(ADsGetObject(pub->ADsPath())).MaxUserCount().toInt32(), 10);
    // Delete takes effect without a SetInfo. A later bind to the share fails with the share's own
    // error number and not with a general unknown-object one.
    ADsGetObject("WinNT://CORP/WS01/LanmanServer")->Delete("fileshare", "Public");
    EXPECT_EQ(errorNumber([&] { ADsGetObject("WinNT://CORP/WS01/LanmanServer/Public"); }),
              err::E_NERR_NET_NAME_NOT_FOUND);
}

TEST_F(MachineObjects, PrintQueuesAndTheirJobs) {
    ObjectPtr computer = ADsGetObject("WinNT://CORP/WS01");
    IADsPrintQueue queue(computer->GetObject("PrintQueue", "Laser"));
    EXPECT_EQ(queue->GetProperty("Status").toInt32(), 0);
    QStringList jobs;
    for (const ObjectPtr& j : children(queue.PrintJobs().toObject())) {
        IADsPrintJob job(j);
        // Name, description and status are joined into one text, so a job that is missing, extra
        // or wrong in any of the three fails the single comparison below.
        jobs.append(job->Name() + u':' + job.Description().toText() + u':' +
                    job->GetProperty("Status").toText());
        EXPECT_EQ(job.HostPrintQueue().toText(), "WinNT://CORP/WS01/Laser");
    }
    EXPECT_EQ(jobs, QStringList{"12:report:1024"});
    queue.Pause();
    // A queue has no pending state: a new bind sees 1 on the first read after Pause, where a
    // service would show its pending number.
    EXPECT_EQ(ADsGetObject("WinNT://CORP/WS01/Laser")->GetProperty("Status").toInt32(), 1);
    queue.Purge();
    int left = 0;
    // PrintJobs is asked for again after Purge, so the count comes from a new collection and not
    // from the one walked above.
    for (const ObjectPtr& j : children(queue.PrintJobs().toObject())) left += j ? 1 : 0;
    EXPECT_EQ(left, 0);
}

TEST_F(MachineObjects, ManagementDataDemandsValidCredentials) {
    using platform::embedded::managementInstances;
    // The network sets requireCredentials for WS01, so a call without a user is refused although
    // both the computer and the class exist.
    EXPECT_EQ(errorNumber([] { managementInstances("WS01", "Win32_OperatingSystem"); }),
              err::WBEM_E_ACCESS_DENIED);
    // Computer and class names match in any letter case. The properties keep the order of the
    // network text, which puts Caption before Version.
    auto os = managementInstances("ws01", "win32_operatingsystem", "CORP\\alice", "fake-alice-1");
    ASSERT_EQ(os.size(), 1);
    EXPECT_EQ(os[0][0].name, "Caption");
    EXPECT_EQ(os[0][0].value.toText(), "Windows 2000");
    // The credentials are good here, so the call gets as far as the class name and fails on that.
    EXPECT_EQ(errorNumber([] {
                  managementInstances("WS01", "Win32_Nothing", "CORP\\alice", "fake-alice-1");
              }),
              err::WBEM_E_INVALID_CLASS);
    // DC1 has no management section in the network, so it answers as unreachable and not as access
    // denied.
    EXPECT_EQ(errorNumber([] { managementInstances("DC1", "Win32_OperatingSystem"); }),
              err::E_RPC_SERVER_UNAVAILABLE);
}

TEST_F(MachineObjects, SchemaClassesListTheirPropertiesInSchemaOrder) {
    ObjectPtr user = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
    // Schema returns a path, and binding to that path gives the class object.
    IADsClass cls(ADsGetObject(user->Schema()));
    QStringList mandatory;
    for (const Variant& v : cls.MandatoryProperties().toList()) mandatory.append(v.toText());
    EXPECT_EQ(mandatory, (QStringList{"cn", "objectClass", "objectCategory", "sAMAccountName"}));
    // Properties sit beside the classes under the same schema parent, so a property's path is
    // built from the class's Parent.
    IADsProperty cn(ADsGetObject(cls->Parent() + "/cn"));
    EXPECT_EQ(cn->Name(), "cn");
    EXPECT_EQ(cn.Syntax().toText(), "DirectoryString");
    EXPECT_EQ(IADsProperty(ADsGetObject("LDAP://schema/pwdLastSet")).Syntax().toText(), "INTEGER8");

    ObjectPtr ntUser = ADsGetObject("WinNT://CORP/alice");
    EXPECT_EQ(ntUser->Schema(), "WinNT://CORP/Schema/User");
    IADsClass ntClass(ADsGetObject(ntUser->Schema()));
    // The first entry is enough to pin where the WinNT list begins.
    EXPECT_EQ(ntClass.OptionalProperties().toList().first().toText(), "Description");
    EXPECT_EQ(IADsProperty(ADsGetObject(ntClass->Parent() + "/FullName")).Syntax().toText(),
              "String");
    EXPECT_EQ(errorNumber([] { ADsGetObject("LDAP://schema/noSuchThing"); }),
              err::E_ADS_UNKNOWN_OBJECT);
}

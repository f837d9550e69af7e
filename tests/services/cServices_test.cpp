/*
 * Checks cServices against a test network: listing a computer's services, reading one into the
 * object's public fields, and sending it start, stop, pause and continue requests. The fixture
 * builds the network first and then the object under test from a snapshot of one computer. Tests
 * that change a service judge the outcome through a second object with its own snapshot, because
 * the fields of the first say nothing about what the network now holds. Message boxes are scripted
 * before the call that raises them.
 */
#include <gtest/gtest.h>

#include "ServiceNetworks.h"
#include "core/modAPI_Error.h"
#include "core/modMain.h"
#include "directory/ErrorCodes.h"
#include "services/cServices.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

using namespace servicestest;
using testsupport::ListBoxDouble;
namespace err = directory::err;

namespace {

const QString kComputer = QStringLiteral("SALESPDC");

// Takes the expected wording from the error number, so a test names the error constant and does
// not repeat its text.
QString errorText(int32_t number) {
    return modAPI_Error::ApiErrorText(number);
}

class Services : public ::testing::Test {
  protected:
    // The body runs after the member initialisers, so services already exists when the environment
    // is set. That works because the platform is looked at when a service is read, which the 9x
    // test below depends on.
    Services() { modMain::SetEnvironment(false, true, QStringLiteral("WS01")); }
    // The environment outlives the fixture, so it is reset here; otherwise the next test would
    // start with this one's platform and computer name.
    ~Services() override { modMain::SetEnvironment(false, false, QString()); }

    bool read(const QString& name) { return services.ServiceInfo(kNtDomain, kComputer, name); }
    bool control(const QString& name, int32_t code) {
        return services.SetServiceStatus(kNtDomain, kComputer, name, code);
    }
    // The state a fresh object reports, as the window reads it.
    QString stateOf(const QString& name) {
        // A new snapshot keeps the answer independent of the object that sent the request. Reading
        // also moves a pending service on, so two calls in a row can give different answers, as
        // the start and stop test shows.
        cServices fresh(snapshotOf(kComputer));
        fresh.ServiceInfo(kNtDomain, kComputer, name);
        return fresh.Status;
    }

    // Members are initialised in declaration order, so the network is in place before snapshotOf
    // runs for services. Keep net first.
    testsupport::TestNetwork net{serviceNetwork()};
    testsupport::ScriptedUi ui;
    cServices services{snapshotOf(kComputer)};
};

}  // namespace

TEST_F(Services, ListsEveryServiceWithItsNumberInTheNameArray) {
    ListBoxDouble list;
    // The list and the name array are treated differently: a row already in the list must survive,
    // while an old name in the array must be dropped, or the numbers would be off by one.
    list.AddItem(QStringLiteral("kept"));
    services::ServiceNames names;
    names.append(QStringLiteral("stale"));
    services.EnumServices(list, kNtDomain, kComputer, names);

    // Twelve services plus the row that was there before.
    ASSERT_EQ(list.ListCount(), 13);
    EXPECT_EQ(list.List(0), QStringLiteral("kept"));
    EXPECT_EQ(names.count(), 12);
    QStringList shown;
    // Starts at 1 to skip the kept row. The number stored with a row is an index into names, so
    // each text pairs what the user sees with the service it leads to, such as "Print
    // Spooler=Spooler".
    for (int i = 1; i < list.ListCount(); ++i)
        shown.append(list.List(i) + u'=' + names.at(list.ItemData(i)));
    EXPECT_TRUE(shown.contains(QStringLiteral("Print Spooler=Spooler")));
    // No display name: the short name is shown.
    EXPECT_TRUE(shown.contains(QStringLiteral("Sealed=Sealed")));
    // Two services share one display name, so only the stored number can tell their rows apart.
    EXPECT_TRUE(shown.contains(QStringLiteral("Twin Service=TwinA")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Twin Service=TwinB")));
    // A set drops repeats: if both twin rows led to TwinA, 11 texts would remain instead of 12.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 12)
        << "every entry carries a number of its own";
}

TEST_F(Services, NoServicesOrNoComputerListsNothing) {
    // Two ways to have nothing to list: a computer that exists but has no services, and a null
    // computer object.
    for (const directory::ObjectPtr& container :
         {computer(QStringLiteral("QUIET")), directory::ObjectPtr()}) {
        cServices quiet(snapshotOf(container));
        ListBoxDouble list;
        services::ServiceNames names;
        // The array must be emptied even when there is nothing to put in it, or a caller could
        // look up a name from an earlier list.
        names.append(QStringLiteral("stale"));
        quiet.EnumServices(list, kNtDomain, QStringLiteral("QUIET"), names);
        EXPECT_EQ(list.ListCount(), 0);
        EXPECT_EQ(names.count(), 0);
    }
}

TEST_F(Services, ReadsAServiceIntoTheFields) {
    // Asked for in lower case, the service is still found, and ServiceName returns its own
    // spelling, RpcSs, not the text passed in.
    ASSERT_TRUE(read(QStringLiteral("rpcss")));
    EXPECT_EQ(services.ServiceName, QStringLiteral("RpcSs"));
    EXPECT_EQ(services.DisplayName, QStringLiteral("Remote Procedure Call"));
    EXPECT_EQ(services.OrderGroup, QStringLiteral("COM Infrastructure"));
    EXPECT_EQ(services.LoadOrderGroup, QStringLiteral("COM Infrastructure"));
    EXPECT_EQ(services.HostName, QStringLiteral("WinNT://SALES/SALESPDC"));
    EXPECT_EQ(services.HostComputer, QStringLiteral("WinNT://SALES/SALESPDC"));
    EXPECT_EQ(services.Status, QStringLiteral("Running"));
    EXPECT_EQ(services.StatusNum, 4);
    EXPECT_EQ(services.StartType, QStringLiteral("Automatic"));
    EXPECT_EQ(services.ServiceType, QStringLiteral("Win32 Process"));
    EXPECT_EQ(services.ErrorControl, QStringLiteral("No Error"));
    EXPECT_EQ(services.ServiceAcctName, QStringLiteral("LocalSystem"));
    EXPECT_EQ(services.ServiceAcctPath, QStringLiteral("Not available..."));
    EXPECT_EQ(services.StartupParms, QStringLiteral("Not available..."));
    EXPECT_EQ(services.Path, QStringLiteral("C:\\WINNT\\system32\\rpcss.exe"));
    EXPECT_EQ(services.Version, QStringLiteral("5.0"));
    EXPECT_EQ(services.ADsPath, QStringLiteral("WinNT://SALES/SALESPDC/RpcSs"));
    EXPECT_EQ(services.ADsClass, QStringLiteral("Service"));
    EXPECT_FALSE(services.GUID.isEmpty());
    // No dependencies gives an empty text, which differs from the "Error" shown when they cannot
    // be read.
    EXPECT_EQ(services.Dependencies, QString());
}

TEST_F(Services, DependenciesAndOddCodes) {
    struct Case {
        const char* service;
        const char* dependencies;
        const char* status;
        const char* startType;
        const char* serviceType;
        const char* errorControl;
    };
    // A code without a text of its own keeps its number in the start type ("Unknown 7") and the
    // service type ("Unknown 3"), but is plain "Unknown" in the error control. Several
    // dependencies are joined with "; ".
    const Case cases[] = {
        {"Spooler", "RpcSs; LanmanWorkstation; Tcpip", "Running", "Automatic",
         "Interactive Process: Own Process", "No Error"},
        {"Alerter", "LanmanWorkstation", "Running", "Manual", "Win32 Share Process",
         "Service ignores error"},
        {"Messenger", "LanmanWorkstation", "Stopped", "Manual", "Unknown 3", "Unknown"},
        {"Fax", "", "Stopped", "Disabled", "Win32 Process", "Severe error"},
        {"Schedule", "", "Paused", "Unknown 7", "Interactive Process: Shared", "Critical error"},
        {"Hung", "Error", "Stop Pending...", "Manual", "Win32 Process", "Error"},
        {"Odd", "Error", "Status Unknown", "Error", "Error", "Error"},
    };
    // All rows go through the same object, so a value left over from the row before would fail
    // here: Fax must show no dependencies right after Messenger showed LanmanWorkstation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        ASSERT_TRUE(read(QString::fromLatin1(c.service)));
        EXPECT_EQ(services.Dependencies, QString::fromLatin1(c.dependencies));
        EXPECT_EQ(services.Status, QString::fromLatin1(c.status));
        EXPECT_EQ(services.StartType, QString::fromLatin1(c.startType));
        EXPECT_EQ(services.ServiceType, QString::fromLatin1(c.serviceType));
        EXPECT_EQ(services.ErrorControl, QString::fromLatin1(c.errorControl));
    }
    // This looks at the last row read, Odd. The raw number is kept even though its text is only
    // "Status Unknown", so a row added after Odd would change what is checked.
    EXPECT_EQ(services.StatusNum, 8);
}

TEST_F(Services, UnreadablePropertiesKeepTheirPlaceholders) {
    // The host name depends on the kind of domain: the WinNT path is joined with the computer
    // name, while for the directory domain the computer name stands alone.
    for (const auto& [domain, host] :
         {std::pair{kNtDomain, QStringLiteral("WinNT://SALES/SALESPDC")},
          std::pair{kAdDomain, QStringLiteral("SALESPDC")}}) {
        ASSERT_TRUE(services.ServiceInfo(domain, kComputer, QStringLiteral("sealed")));
        EXPECT_EQ(services.HostName, host);
        EXPECT_EQ(services.HostComputer, QString());
        EXPECT_EQ(services.ServiceName, QStringLiteral("Sealed"));
        // "Unknown" with number 0 means no state was obtained. A state that was read but has no
        // text gives "Status Unknown" instead, as for Odd above.
        EXPECT_EQ(services.Status, QStringLiteral("Unknown"));
        EXPECT_EQ(services.StatusNum, 0);
        // Unreadable properties fall into groups: these six show "Error", the account path keeps
        // its fixed text, and the display name and path stay empty.
        for (const QString* field :
             {&services.OrderGroup, &services.StartType, &services.Dependencies,
              &services.ServiceType, &services.ErrorControl, &services.ServiceAcctName})
            EXPECT_EQ(*field, QStringLiteral("Error"));
        EXPECT_EQ(services.ServiceAcctPath, QStringLiteral("Not available..."));
        EXPECT_EQ(services.DisplayName, QString());
        EXPECT_EQ(services.Path, QString());
    }
}

TEST_F(Services, OnThe9xPlatformNoStateIsRead) {
    // Replaces the environment the fixture set, after services was built; the next read must
    // already follow it.
    modMain::SetEnvironment(true, false, QStringLiteral("WS01"));
    ASSERT_TRUE(read(QStringLiteral("Spooler")));
    EXPECT_EQ(services.Status, QStringLiteral("Can't retrieve Status in Win98"));
    // Only the state is skipped. The number stays 0 and the other properties, such as the start
    // type, are read as usual.
    EXPECT_EQ(services.StatusNum, 0);
    EXPECT_EQ(services.StartType, QStringLiteral("Automatic"));
}

TEST_F(Services, AMissingServiceOrComputerIsReportedAndLeavesTheFieldsCleared) {
    // Fills the fields first, so that finding them empty after the failed read proves they were
    // cleared.
    ASSERT_TRUE(read(QStringLiteral("Spooler")));
    ui.expectMessage(QStringLiteral("Failed to retrive info on the service,  Nobody\r\n") +
                     errorText(err::E_SERVICE_DOES_NOT_EXIST));
    EXPECT_FALSE(read(QStringLiteral("Nobody")));
    EXPECT_EQ(services.ServiceName, QString());
    EXPECT_EQ(services.Status, QString());
    EXPECT_EQ(services.StatusNum, 0);

    // An object built without a snapshot has no computer. Both calls end in the same error text,
    // but each has its own lead, and only the control request names the service.
    cServices nowhere;
    ui.expectMessage(QStringLiteral("Failed to retrive the computer object. \r\nObject required"));
    EXPECT_FALSE(nowhere.ServiceInfo(kNtDomain, kComputer, QStringLiteral("Spooler")));
    ui.expectMessage(
        QStringLiteral("Failed to get the object for the service, Spooler\r\nObject required"));
    EXPECT_FALSE(nowhere.SetServiceStatus(kNtDomain, kComputer, QStringLiteral("Spooler"), 1));
}

TEST_F(Services, StartThenStopAsAFreshReadSeesThem) {
    EXPECT_TRUE(control(QStringLiteral("Messenger"), ServiceStart));
    // Each stateOf call is a read, and the first read after a request sees the pending state while
    // the second sees the final one. An extra call between these lines would shift every later
    // expectation.
    EXPECT_EQ(stateOf(QStringLiteral("Messenger")), QStringLiteral("Start Pending..."));
    EXPECT_EQ(stateOf(QStringLiteral("Messenger")), QStringLiteral("Running"));
    EXPECT_TRUE(control(QStringLiteral("Messenger"), ServiceStop));
    EXPECT_EQ(stateOf(QStringLiteral("Messenger")), QStringLiteral("Stop Pending..."));
    EXPECT_EQ(stateOf(QStringLiteral("Messenger")), QStringLiteral("Stopped"));
}

TEST_F(Services, ARefusedPauseShowsBothMessages) {
    // A refused pause raises two boxes: one about pausing in particular, then the general failure
    // with the error text.
    ui.expectMessage(QStringLiteral("This service, Alerter, does not support 'Pause'."));
    ui.expectMessage(QStringLiteral("Failed to get the service type for the service, Alerter\r\n") +
                     errorText(err::E_INVALID_SERVICE_CONTROL));
    EXPECT_FALSE(control(QStringLiteral("Alerter"), ServicePause));
    EXPECT_EQ(stateOf(QStringLiteral("Alerter")), QStringLiteral("Running"));
}

TEST_F(Services, OtherRefusalsShowTheControllersText) {
    struct Case {
        const char* service;
        int32_t code;
        int32_t error;
    };
    // Each refusal follows from the service's condition: Alerter is running and depends on
    // LanmanWorkstation, Fax is disabled, Hung is stuck in a pending stop, and Messenger is
    // stopped and so has nothing to continue.
    const Case cases[] = {
        {"LanmanWorkstation", ServiceStop, err::E_DEPENDENT_SERVICES_RUNNING},
        {"Fax", ServiceStart, err::E_SERVICE_DISABLED},
        {"Hung", ServiceStart, err::E_SERVICE_CANNOT_ACCEPT_CTRL},
        {"RpcSs", ServiceStop, err::E_INVALID_SERVICE_CONTROL},
        {"Messenger", ServiceContinue, err::E_SERVICE_NOT_ACTIVE},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.service);
        // The lead text is the same for start, stop and continue; only the service name and the
        // error text differ.
        ui.expectMessage(QStringLiteral("Failed to get the service type for the service, ") + name +
                         QStringLiteral("\r\n") + errorText(c.error));
        EXPECT_FALSE(control(name, c.code)) << c.service;
    }
    EXPECT_EQ(stateOf(QStringLiteral("LanmanWorkstation")), QStringLiteral("Running"));
}

TEST_F(Services, AnUnknownRequestDoesNothing) {
    // Codes that match no request count as success: the result is true, no box is scripted, and
    // the service stays as it was.
    for (int32_t code : {0, 5, -1}) EXPECT_TRUE(control(QStringLiteral("Spooler"), code));
    EXPECT_EQ(stateOf(QStringLiteral("Spooler")), QStringLiteral("Running"));
}

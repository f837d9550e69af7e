// The service controller of the embedded computers.
#include <gtest/gtest.h>

#include "directory/Binding.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/Store.h"
#include "services/ServiceNetworks.h"
#include "support/ErrorNumber.h"
#include "support/TestNetwork.h"

using namespace directory;
using testsupport::errorNumber;
namespace embedded = platform::embedded;

namespace {

// Drives services on SALESPDC only by name and keeps no service object between calls, so each
// state the tests see has gone through the store.
class ServiceController : public ::testing::Test {
  protected:
    static ObjectPtr service(const QString& name) {
        return ADsGetObject(QStringLiteral("WinNT://SALES/SALESPDC/") + name +
                            QStringLiteral(",service"));
    }
    // Each read binds afresh, as a second look by the program would.
    static int32_t status(const QString& name) {
        return service(name)->GetProperty(QStringLiteral("Status")).toInt32();
    }
    // Gives 0 when the controller accepts the request and the error number when it refuses. It
    // does not read the status, so a pending state stays unread until a test asks for it.
    static int32_t control(const QString& name, const char* request) {
        return errorNumber([&] { service(name)->Invoke(QString::fromLatin1(request)); });
    }

    testsupport::TestNetwork net{servicestest::serviceNetwork()};
};

}  // namespace

TEST_F(ServiceController, EachRequestPassesThroughItsPendingState) {
    struct Step {
        const char* request;
        int32_t pending;
        int32_t settled;
    };
    // The order matters, since each step starts from the state where the one before settled: 4
    // after Start, 7 after Pause, 4 after Continue and 1 after Stop.
    const Step steps[] = {{"Start", 2, 4}, {"Pause", 6, 7}, {"Continue", 5, 4}, {"Stop", 3, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.request);
        ASSERT_EQ(control("Messenger", s.request), 0);
        // The first read gives the pending number and the second the settled one. The third shows
        // that the service stays there.
        EXPECT_EQ(status("Messenger"), s.pending);
        EXPECT_EQ(status("Messenger"), s.settled);
        EXPECT_EQ(status("Messenger"), s.settled);
    }
}

TEST_F(ServiceController, RefusesWithTheControllersNumbersAndChangesNothing) {
    struct Case {
        const char* service;
        const char* request;
        int32_t error;
        int32_t state;
    };
    // The last column is the state after the refusal. Hung keeps 3 through both of its rows, so
    // reading does not settle it as it does other services. Schedule is paused at 7, and Start is
    // refused there just as for a running service.
    const Case cases[] = {
        {"Hung", "Stop", err::E_SERVICE_CANNOT_ACCEPT_CTRL, 3},
        {"Hung", "Start", err::E_SERVICE_CANNOT_ACCEPT_CTRL, 3},
        {"Fax", "Start", err::E_SERVICE_DISABLED, 1},
        {"Fax", "Stop", err::E_SERVICE_NOT_ACTIVE, 1},
        {"Fax", "Pause", err::E_SERVICE_NOT_ACTIVE, 1},
        {"Alerter", "Pause", err::E_INVALID_SERVICE_CONTROL, 4},
        {"Alerter", "Start", err::E_SERVICE_ALREADY_RUNNING, 4},
        {"RpcSs", "Stop", err::E_INVALID_SERVICE_CONTROL, 4},
        {"LanmanWorkstation", "Stop", err::E_DEPENDENT_SERVICES_RUNNING, 4},
        {"Schedule", "Start", err::E_SERVICE_ALREADY_RUNNING, 7},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.service);
        EXPECT_EQ(control(name, c.request), c.error) << c.service << " " << c.request;
        EXPECT_EQ(status(name), c.state) << c.service;
    }
}

TEST_F(ServiceController, APendingServiceRefusesUntilItHasSettled) {
    ASSERT_EQ(control("TwinA", "Start"), 0);
    // Nothing has read the status since Start, so the service is still pending. The refused
    // request does not settle it either: the next read still gives 2, and only after that read is
    // Stop accepted.
    EXPECT_EQ(control("TwinA", "Stop"), err::E_SERVICE_CANNOT_ACCEPT_CTRL);
    EXPECT_EQ(status("TwinA"), 2);
    EXPECT_EQ(control("TwinA", "Stop"), 0);
    EXPECT_EQ(status("TwinA"), 3);
    EXPECT_EQ(status("TwinA"), 1);
}

TEST_F(ServiceController, AServiceStopsOnceItsDependantsHaveStopped) {
    // Stopping one dependant is not enough. In the second round Spooler has been told to stop, but
    // Alerter still runs and the refusal stays the same.
    for (const char* dependant : {"Spooler", "Alerter"}) {
        ASSERT_EQ(control("LanmanWorkstation", "Stop"), err::E_DEPENDENT_SERVICES_RUNNING);
        ASSERT_EQ(control(dependant, "Stop"), 0);
    }
    // A dependant still on its way down counts as running.
    EXPECT_EQ(control("LanmanWorkstation", "Stop"), err::E_DEPENDENT_SERVICES_RUNNING);
    // The values are not needed. The two reads let the dependants settle as stopped, which the
    // last Stop depends on.
    status("Spooler");
    status("Alerter");
    EXPECT_EQ(control("LanmanWorkstation", "Stop"), 0);
}

TEST_F(ServiceController, ChangesSurviveARestartOfTheProgram) {
    // TwinA is left with its pending state unread, while the pending state of TwinB is read once
    // before the restart.
    ASSERT_EQ(control("TwinA", "Start"), 0);
    ASSERT_EQ(control("TwinB", "Stop"), 0);
    EXPECT_EQ(status("TwinB"), 3);
    // A second Network opened on the same store file plays the restarted program, while the first
    // one stays in use.
    auto restarted = std::make_shared<embedded::Network>(embedded::Store::open(net.path()));
    auto statusThere = [&](const char* name) {
        return restarted
            ->bindWinNt(QStringLiteral("WinNT://SALES/SALESPDC/") + QString::fromLatin1(name))
            ->GetProperty(QStringLiteral("Status"))
            .toInt32();
    };
    // The unread pending state was kept in the store, so the new network shows 2 and then 4. TwinB
    // had already shown its 3 and reads 1 at once.
    EXPECT_EQ(statusThere("TwinA"), 2);
    EXPECT_EQ(statusThere("TwinA"), 4);
    EXPECT_EQ(statusThere("TwinB"), 1);
    // The first network sees 4 although the second one did the settling, so neither holds the
    // state in memory alone.
    EXPECT_EQ(status("TwinA"), 4);
}

// An embedded domain of the same name as the real one (SAMBA, DC=samba,DC=example) with a
// computer of the controller's name: the real domain stands in for it everywhere, so no
// window and no path reaches the embedded twin, and each domain is listed once.
#include <QPushButton>
#include <QTest>
#include "ui/gui/ListView.h"

#include "browse/frmDirwarden.h"
#include "computer_info/cComputerInfo.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Query.h"
#include "directory/Wmi.h"
#include "printers/frmPrinters.h"
#include "realdomain/RealDomainFixture.h"
#include "services/cServices.h"
#include "services/frmServices.h"
#include "support/ErrorNumber.h"
#include "support/MainWindowDriver.h"
#include "support/WmiProviderScope.h"

namespace realdomain {
namespace {

// Loads an embedded network whose SAMBA domain and DC1 computer collide with the real ones, then
// checks that bindings, a directory query, WMI and the main, services, printers and information
// code show nothing of it. The fixture builds this network first and registers the real domain
// after it, and each test then enters by a different route. The twin's objects carry telltale
// names such as twinonly, TwinLaser and the system "Embedded twin", so a leak shows up as a
// successful bind, an extra row or that text. SALES has no real counterpart and stays visible.
const char* const kTwin = R"json(
{ "domains": [
  { "type": "nt", "name": "SALES", "pdc": "SALESPDC",
    "objects": [ { "class": "computer", "name": "SALESPDC" } ] },
  { "type": "ad", "name": "SAMBA", "dn": "DC=samba,DC=example", "pdc": "DC1",
    "objects": [
      { "class": "container", "rdn": "CN=Users", "children": [
          { "class": "user", "name": "twinonly", "password": "Twin-pass-1" },
          { "class": "group", "name": "Domain Admins", "members": [ "twinonly" ] } ] },
      { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
          { "class": "computer", "name": "DC1",
            "attributes": { "operatingSystem": "Embedded twin" },
            "machine": {
              "users": [ { "name": "twinlocal" } ],
              "services": [ { "name": "Alerter",
                              "properties": { "DisplayName": "Alerter", "Status": 4 } } ],
              "fileService": { "name": "LanmanServer",
                               "sessions": [ { "name": "TWIN\\WS",
                                               "properties": { "ConnectTime": 5 } } ] },
              "printQueues": [ { "name": "TwinLaser", "properties": { "Status": 0 } } ],
              "management": { "classes": { "Win32_OperatingSystem": [
                                  { "Caption": "Embedded twin" } ] } } } } ] } ] } ] }
)json";

class EmbeddedTwin : public RealDomainTest {
  protected:
    void SetUp() override {
        RealDomainTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // here; otherwise the lines below would go on without a real domain.
        if (IsSkipped()) return;
        // The first network goes before the second comes: it unregisters what serves.
        net.reset();
        // The reset above matters because make_unique builds the new network before the assignment
        // destroys the old one, whose clean-up would then hit the new registration.
        net = std::make_unique<testsupport::TestNetwork>(QString::fromUtf8(kTwin));
        // Comes last, since dropping the first network also took away the real domain that the
        // base had registered.
        serve(settings());
    }
    // The main window is one instance shared by the tests, so it is closed while the network and
    // the domain behind it still exist.
    void TearDown() override {
        frmDirwarden::instance().close();
        RealDomainTest::TearDown();
    }

    // The main window with the real controller chosen.
    frmDirwarden& chooseController() {
        frmDirwarden& main = frmDirwarden::instance();
        main.show();
        // Announced before the domain is chosen, because choosing it brings the message up.
        ui.expectMessageStartingWith(QStringLiteral("Note: We can determine the PDC"));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(testsupport::chooseDomain(kNt));
        EXPECT_TRUE(testsupport::chooseComputer(QStringLiteral("[DC1]")));
        return main;
    }
};

TEST_F(EmbeddedTwin, EachDomainIsListedOnce) {
    frmDirwarden& main = frmDirwarden::instance();
    main.show();
    // The whole list is compared, order included. SAMBA rightly appears under two paths, one for
    // each namespace; a listed twin would make a further row.
    EXPECT_EQ(main.lstDomains->texts(), QStringList({QStringLiteral("WinNT://SALES"), kNt, kAd}));
}

// Every way in to an object of the twin fails, or reaches the real domain's object.
TEST_F(EmbeddedTwin, NoPathReachesTheTwin) {
    // The twin's objects are tried below the domain, below the domain's computer, by the bare
    // computer name and by distinguished name, as each form may be resolved differently.
    for (const QString& path :
         {kNt + QStringLiteral("/twinonly"), kNt + QStringLiteral("/DC1/twinlocal,user"),
          kNt + QStringLiteral("/DC1/Alerter,service"),
          kNt + QStringLiteral("/DC1/TwinLaser,printqueue"), QStringLiteral("WinNT://DC1/Alerter"),
          QStringLiteral("WinNT://DC1/TwinLaser"), QStringLiteral("WinNT://DC1/twinlocal"),
          QStringLiteral("LDAP://CN=twinonly,CN=Users,") + kBase}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(directory::ADsGetObject(path), directory::DirError);
    }
    const directory::ObjectPtr dc = directory::ADsGetObject(QStringLiteral("WinNT://DC1"));
    // The bare computer name comes back with its domain, but the twin would give the same path, so
    // the operating system has to tell the two apart.
    EXPECT_EQ(dc->ADsPath(), kNt + QStringLiteral("/DC1"));
    EXPECT_NE(dc->GetProperty(QStringLiteral("OperatingSystem")).toText(),
              QStringLiteral("Embedded twin"));

    directory::Connection connection;
    connection.Provider = QStringLiteral("ADsDSOObject");
    connection.Open(QStringLiteral("Active Directory Provider"), QString(), QString());
    // A search does not bind to the user's own path, so it is checked separately; here the right
    // result is an empty record set, not an error.
    EXPECT_TRUE(connection
                    .Execute(QStringLiteral("<") + kAd +
                             QStringLiteral(">;(sAMAccountName=twinonly);ADsPath;subtree"))
                    .isEOF());

    // The twin's management data answer no one: the computer is not there to be reached.
    testsupport::WmiProviderScope wmi;
    const std::unique_ptr<directory::SWbemLocator> locator = directory::CreateSWbemLocator();
    EXPECT_EQ(testsupport::errorNumber([&] {
                  // These are the twin's own user and password, so the failure cannot be put down
                  // to a wrong logon.
                  locator->ConnectServer(QStringLiteral("dc1"), QStringLiteral("root\\cimv2"),
                                         QStringLiteral("SAMBA\\twinonly"),
                                         QStringLiteral("Twin-pass-1"), QString(), QString(), 0);
              }),
              directory::err::E_RPC_SERVER_UNAVAILABLE);
}

TEST_F(EmbeddedTwin, TheControllersServicesWindowSaysOnceThatTheyCannotBeRead) {
    frmDirwarden& main = chooseController();
    ui.expectMessage(
        QStringLiteral("Error: The services of the computer DC1 cannot be read from here."));
    QTest::mouseClick(main.cmdAdminServices, Qt::LeftButton);
    // Fatal, because the lines below dereference the window.
    ASSERT_NE(frmServices::current(), nullptr);
    EXPECT_EQ(frmServices::current()->windowTitle(), QStringLiteral("Services On: DC1"));
    // The twin has an Alerter service, so reading it by mistake would leave a row here.
    EXPECT_EQ(frmServices::current()->lstServices->count(), 0);

    // A command names a service of the chosen computer: the real one's, never the twin's.
    cServices services(testsupport::handOverFor(kNt, QStringLiteral("[DC1]"), true).snapshot);
    // The reason on the second line is the one the window gave, this time without its "Error: "
    // prefix.
    ui.expectMessage(
        QStringLiteral("Failed to get the object for the service, Alerter\r\n"
                       "The services of the computer DC1 cannot be read from here."));
    EXPECT_FALSE(services.SetServiceStatus(kNt, QStringLiteral("DC1"), QStringLiteral("Alerter"),
                                           ServiceStop));
}

TEST_F(EmbeddedTwin, TheControllersPrintersWindowSaysOnceThatTheyCannotBeRead) {
    frmDirwarden& main = chooseController();
    ui.expectMessageStartingWith(QStringLiteral("If a network printer is not attached"));
    ui.expectMessage(
        QStringLiteral("Error: The print queues of the computer DC1 cannot be read from here."));
    // Both messages are announced before the click, which opens the window and raises them.
    QTest::mouseClick(main.cmdAdminPrinters, Qt::LeftButton);
    ASSERT_NE(frmPrinters::current(), nullptr);
    // A row here could be the twin's TwinLaser queue.
    EXPECT_EQ(frmPrinters::current()->lstPrinters->count(), 0);
}

TEST_F(EmbeddedTwin, TheControllersInformationIsTheRealOne) {
    cComputerInfo info(testsupport::handOverFor(kNt, QStringLiteral("[DC1]"), true).snapshot);
    info.ComputerInfo(kNt, QStringLiteral("DC1"), true);
    // Rules out the twin's text only; the real controller's system is not pinned to a value.
    EXPECT_NE(info.OS, QStringLiteral("Embedded twin"));
}

}  // namespace
}  // namespace realdomain

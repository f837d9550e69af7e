// An embedded domain of the same name as the real one (SAMBA, DC=samba,DC=example) with a
// computer of the controller's name: the real domain stands in for it everywhere, so no
// window and no path reaches the embedded twin, and each domain is listed once.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "ui/gui/ListView.h"

#include "browse/frmDirwarden.h"
#include "computer_info/cComputerInfo.h"
#include "core/modAPI_Error.h"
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
        if (IsSkipped()) return;
        // The first network goes before the second comes: it unregisters what serves.
        net.reset();
        net = std::make_unique<testsupport::TestNetwork>(QString::fromUtf8(kTwin));
        serve(settings());
    }
    void TearDown() override {
        frmDirwarden::instance().close();
        RealDomainTest::TearDown();
    }

    // The main window with the real controller chosen.
    frmDirwarden& chooseController() {
        frmDirwarden& main = frmDirwarden::instance();
        main.show();
        ui.expectMessageStartingWith(QStringLiteral("Note: We can determine the PDC"));
        EXPECT_TRUE(testsupport::chooseDomain(kNt));
        EXPECT_TRUE(testsupport::chooseComputer(QStringLiteral("[DC1]")));
        return main;
    }
};

TEST_F(EmbeddedTwin, EachDomainIsListedOnce) {
    frmDirwarden& main = frmDirwarden::instance();
    main.show();
    EXPECT_EQ(main.lstDomains->texts(), QStringList({QStringLiteral("WinNT://SALES"), kNt, kAd}));
}

// Every way in to an object of the twin fails, or reaches the real domain's object.
TEST_F(EmbeddedTwin, NoPathReachesTheTwin) {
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
    EXPECT_EQ(dc->ADsPath(), kNt + QStringLiteral("/DC1"));
    EXPECT_NE(dc->GetProperty(QStringLiteral("OperatingSystem")).toText(),
              QStringLiteral("Embedded twin"));

    directory::Connection connection;
    connection.Provider = QStringLiteral("ADsDSOObject");
    connection.Open(QStringLiteral("Active Directory Provider"), QString(), QString());
    EXPECT_TRUE(connection
                    .Execute(QStringLiteral("<") + kAd +
                             QStringLiteral(">;(sAMAccountName=twinonly);ADsPath;subtree"))
                    .isEOF());

    // The twin's management data answer no one: the computer is not there to be reached.
    testsupport::WmiProviderScope wmi;
    const std::unique_ptr<directory::SWbemLocator> locator = directory::CreateSWbemLocator();
    EXPECT_EQ(testsupport::errorNumber([&] {
                  locator->ConnectServer(QStringLiteral("dc1"), QStringLiteral("root\\cimv2"),
                                         QStringLiteral("SAMBA\\twinonly"),
                                         QStringLiteral("Twin-pass-1"), QString(), QString(), 0);
              }),
              directory::err::E_RPC_SERVER_UNAVAILABLE);
}

void clickEntry(ui::ListView* list, const QString& entry) {
    ASSERT_EQ(list->texts().count(entry), 1) << entry.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRowRect(list->findRow(entry)).center());
}

TEST_F(EmbeddedTwin, TheControllersServicesWindowShowsTheRealOnes) {
    frmDirwarden& main = chooseController();
    QTest::mouseClick(main.cmdAdminServices, Qt::LeftButton);
    frmServices* window = frmServices::current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Services On: DC1"));
    // The controller's own four, by their display names; not the twin's Alerter.
    QStringList listed = window->lstServices->texts();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Net Logon"), QStringLiteral("Print Spooler"),
                                   QStringLiteral("Remote Registry Service"),
                                   QStringLiteral("Windows Internet Name Service (WINS)")}));
    // What net rpc service status Spooler prints: stopped, 0x10, start 3, error control 1.
    clickEntry(window->lstServices, QStringLiteral("Print Spooler"));
    EXPECT_EQ(window->lblServiceName->text(), QStringLiteral("Spooler"));
    EXPECT_EQ(window->lblServiceStatus->text(), QStringLiteral("Stopped"));
    EXPECT_EQ(window->lblServiceType->text(), QStringLiteral("Win32 Process"));
    EXPECT_EQ(window->lblStartupType->text(), QStringLiteral("Manual"));
    EXPECT_EQ(window->lblErrorControl->text(), QStringLiteral("No Error"));
    EXPECT_EQ(window->lblAcctName->text(), QStringLiteral("LocalSystem"));
    EXPECT_TRUE(window->cmdStart->isEnabled());
    EXPECT_FALSE(window->cmdStop->isEnabled());

    // A refusal comes with the server's number, through the message every failure takes.
    cServices services(testsupport::handOverFor(kNt, QStringLiteral("[DC1]"), true).snapshot);
    ui.expectMessage(QStringLiteral("Failed to get the service type for the service, WINS\r\n") +
                     modAPI_Error::ApiErrorText(directory::err::E_ACCESSDENIED));
    EXPECT_FALSE(
        services.SetServiceStatus(kNt, QStringLiteral("DC1"), QStringLiteral("WINS"), ServiceStop));
    // A command names a service of the chosen computer: the real one's, never the twin's.
    ui.expectMessageStartingWith(
        QStringLiteral("Failed to get the object for the service, Alerter\r\n"));
    EXPECT_FALSE(services.SetServiceStatus(kNt, QStringLiteral("DC1"), QStringLiteral("Alerter"),
                                           ServiceStop));
}

TEST_F(EmbeddedTwin, TheControllersPrintersWindowShowsTheSchedulersQueues) {
    if (qEnvironmentVariable("DIRWARDEN_TEST_CUPS").isEmpty())
        GTEST_SKIP() << "no print scheduler; scripts/dc/test-realdomain starts one";
    shell(
        QStringLiteral("lpadmin -p Lab2 -E -v file:///dev/null -D 'Second lab' -L 'Room 2'; "
                       "cupsdisable Lab2; echo x | lp -d Lab2 -t 'Held job'"));
    frmDirwarden& main = chooseController();
    ui.expectMessageStartingWith(QStringLiteral("If a network printer is not attached"));
    QTest::mouseClick(main.cmdAdminPrinters, Qt::LeftButton);
    frmPrinters* window = frmPrinters::current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lstPrinters->texts(), QStringList{QStringLiteral("Lab2")});
    clickEntry(window->lstPrinters, QStringLiteral("Lab2"));
    EXPECT_EQ(window->lblDescription->text(), QStringLiteral("Second lab"));
    EXPECT_EQ(window->lblLocation->text(), QStringLiteral("Room 2"));
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("The printer is paused."));
    const QStringList jobs = window->lstPrintJobs->texts();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.front().startsWith(QStringLiteral("Held job   [-")))
        << jobs.front().toStdString();
    clickEntry(window->lstPrintJobs, jobs.front());
    EXPECT_EQ(window->lblJobUser->text(), QStringLiteral("root"));
    EXPECT_EQ(window->lblJobSize->text(), QStringLiteral("1024"));
    EXPECT_EQ(window->lblHostQueue->text(), kNt + QStringLiteral("/DC1/Lab2"));
    shell(QStringLiteral("lpadmin -x Lab2"));
}

TEST_F(EmbeddedTwin, TheControllersInformationIsTheRealOne) {
    cComputerInfo info(testsupport::handOverFor(kNt, QStringLiteral("[DC1]"), true).snapshot);
    info.ComputerInfo(kNt, QStringLiteral("DC1"), true);
    EXPECT_NE(info.OS, QStringLiteral("Embedded twin"));
}

}  // namespace
}  // namespace realdomain

// Start-up and the shared helpers on a real embedded network: the controller lookup, the
// containers and short names, the schema lister, and the hand-over to the main window.
#include <gtest/gtest.h>

#include "ui/gui/ListView.h"

#include "browse/frmDirwarden.h"
#include "core/MainWindowLink.h"
#include "core/cLDAP_Properties.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace {

// PC1 has its location written before its description, the reverse of the schema order, so the
// lister test can tell which order is followed. DC1 is found through its place under Domain
// Controllers, SALESPDC through the "pdc" entry.
const QString kNetwork = QStringLiteral(R"json({
  "domains": [
    { "type": "ad", "dn": "DC=corp,DC=example",
      "objects": [
        { "class": "container", "rdn": "CN=Computers", "children": [
          { "class": "computer", "rdn": "CN=PC1",
            "attributes": { "location": "Floor 2", "description": "Reception" } } ] },
        { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
          { "class": "computer", "rdn": "CN=DC1" } ] } ] },
    { "type": "nt", "name": "SALES", "pdc": "SALESPDC",
      "objects": [ { "class": "computer", "name": "SALESPDC" },
                   { "class": "computer", "name": "WS01" } ] }
  ]
})json");
const QString kPc1 = QStringLiteral("CN=PC1,CN=Computers,DC=corp,DC=example");

class OnNetwork : public ::testing::Test {
  protected:
    // The network is a member and is therefore served before this runs. The empty string leaves
    // this machine without a name.
    void SetUp() override { modMain::SetEnvironment(false, true, QString()); }
    testsupport::TestNetwork net{kNetwork};
};

TEST_F(OnNetwork, ControllerComesFromTheDirectory) {
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("WinNT://SALES")), QStringLiteral("SALESPDC"));
    // A bare domain name works as well as a path. An unknown domain gives an empty name and no
    // exception, unlike GetContainer below.
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("corp")), QStringLiteral("DC1"));
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("NOWHERE")), QString());
}

TEST_F(OnNetwork, ContainersAndShortNames) {
    EXPECT_EQ(modMain::GetContainer(QStringLiteral("WinNT://SALES"), QStringLiteral("WS01"), false)
                  ->Name(),
              QStringLiteral("WS01"));
    EXPECT_EQ(modMain::GetLdapObjectShortName(kPc1), QStringLiteral("PC1"));
    // Three characters go whatever the provider: "WS01" keeps only its last.
    EXPECT_EQ(modMain::GetObjectShortName(QStringLiteral("WinNT://SALES/WS01")),
              QStringLiteral("1"));
    // The LDAP domain is led to its WinNT counterpart, CORP, though the network text lists no "nt"
    // domain of that name.
    EXPECT_EQ(modMain::GetNtContainerFor(QStringLiteral("LDAP://DC=corp,DC=example"))->ADsPath(),
              QStringLiteral("WinNT://CORP"));
    EXPECT_THROW(
        modMain::GetContainer(QStringLiteral("WinNT://SALES"), QStringLiteral("NOPE"), false),
        directory::DirError);
}

TEST_F(OnNetwork, SchemaListerReadsTheServedSchema) {
    const auto pc = directory::ADsGetObject(QStringLiteral("LDAP://") + kPc1);
    const QString optional = cLDAP_Properties().GetOptionalProps(pc).toText();
    // The schema lists description before location; the values are the object's own.
    const qsizetype description = optional.indexOf(QStringLiteral("description("));
    const qsizetype location = optional.indexOf(QStringLiteral("location("));
    // indexOf gives -1 for a missing text, so order alone proves nothing: -1 for description and 0
    // for location would pass the next check. Hence this one comes first and ends the test.
    ASSERT_GE(description, 0) << optional.toStdString();
    ASSERT_GT(location, description) << optional.toStdString();
    // Starts at the closing parenthesis to leave open which syntax name the schema gives for
    // description.
    EXPECT_TRUE(optional.contains(QStringLiteral("):Reception\r\n")));
    EXPECT_TRUE(optional.endsWith(QStringLiteral("\r\n")));
    // Shows the whole form of an entry: the name, its syntax in parentheses, a colon, the value
    // and a line end.
    EXPECT_TRUE(cLDAP_Properties().GetMandatoryProps(pc).toText().startsWith(
        QStringLiteral("cn(DirectoryString):PC1\r\n")))
        << cLDAP_Properties().GetMandatoryProps(pc).toText().toStdString();
}

// Start-up hands over to the real main window, as the program entry does; the window is
// created by the version check, after the flags are set, so it lists the domains of the
// family that start-up found.
class StartUpOnNetwork : public OnNetwork {
  protected:
    void SetUp() override {
        OnNetwork::SetUp();
        // Only the link is handed over here. The window must not be touched before Main() has run,
        // or it would be created before the system is known.
        modMain::SetMainWindow(frmDirwarden::startUpLink());
    }
    void TearDown() override {
        // The link goes first, so modMain is not left with a way to a window that no longer
        // exists.
        modMain::SetMainWindow({});
        // The instance outlives a test unless it is destroyed; the next test needs a new one that
        // lists the domains for its own system.
        frmDirwarden::destroyInstance();
    }
    static QStringList domains() {
        QStringList texts;
        const ui::ListView* list = frmDirwarden::instance().lstDomains;
        for (int i = 0; i < list->count(); ++i) texts << list->text(i);
        return texts;
    }
    testsupport::ScriptedUi ui;
};

TEST_F(StartUpOnNetwork, Windows2000ShowsBothProviders) {
    // Must be set before Main(), which takes the system from it: "win2000" shows in the title as
    // NT 5.0, build 2195.
    testsupport::ScopedEnv os("DIRWARDEN_OS", "win2000");
    modMain::Main();
    EXPECT_TRUE(frmDirwarden::instance().isVisible());
    EXPECT_EQ(frmDirwarden::instance().windowTitle(),
              QStringLiteral("Dirwarden (2.5): Windows NT 5.0 Build 2195 SP 4"));
    EXPECT_TRUE(domains().contains(QStringLiteral("LDAP://DC=corp,DC=example")))
        << domains().join(u' ').toStdString();
}

TEST_F(StartUpOnNetwork, Nt4ShowsTheWinNtDomainsOnly) {
    testsupport::ScopedEnv os("DIRWARDEN_OS", "nt4sp6");
    modMain::Main();
    EXPECT_EQ(frmDirwarden::instance().windowTitle(),
              QStringLiteral("Dirwarden (2.5): Windows NT 4.0 Build 1381 SP 6"));
    // An empty list would pass this loop without a single check, so the line after it requires at
    // least one domain.
    for (const QString& d : domains()) EXPECT_TRUE(d.startsWith(QStringLiteral("WinNT://")));
    EXPECT_FALSE(domains().isEmpty());
}

}  // namespace

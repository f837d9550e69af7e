// Browsing a small embedded network through the real main window: the directory's own
// listing, controller lookup and computer query behind both enumerators.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/AdminWindowRegistry.h"
#include "browse/cADSI_Win2000.h"
#include "browse/frmDirwarden.h"
#include "browse/gui/AdminWindows.h"
#include "core/modMain.h"
#include "directory/IADs.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"

namespace {

using testsupport::chooseComputer;
using testsupport::chooseDomain;

// Browses a JSON-described network through the one main window, from the domain choice to the
// computer choice to the buttons. The window picks its enumerator when it is first used, so the
// environment has to be set before that. Environment, button openers and the window instance
// outlive a test, which is why TearDown puts the openers back and destroys the window. Note boxes
// are scripted before the choice that shows them.
const char* const kNetwork = R"({
  "domains": [
    { "type": "nt", "name": "SALES", "pdc": "SALESPDC", "objects": [
        { "class": "computer", "name": "SALESPDC" },
        { "class": "user", "name": "bob", "password": "x-Bob-1" },
        { "class": "computer", "name": "SALESWS1" } ] },
    { "type": "ad", "dn": "DC=corp,DC=example", "objects": [
        { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
            { "class": "computer", "rdn": "CN=DC1" } ] },
        { "class": "container", "rdn": "CN=Computers", "children": [
            { "class": "computer", "rdn": "CN=WS01",
              "attributes": { "description": "Front desk" } },
            { "class": "computer", "rdn": "CN=WS02",
              "attributes": { "description": [ "first", "second" ] } } ] } ] } ]
})";

const QString kCorp = QStringLiteral("LDAP://DC=corp,DC=example");
const QString kWs01 = QStringLiteral("LDAP://CN=WS01,CN=Computers,DC=corp,DC=example");
const QString kWs02 = QStringLiteral("LDAP://CN=WS02,CN=Computers,DC=corp,DC=example");

class EmbeddedBrowse : public ::testing::Test {
  protected:
    // The second argument selects the Windows 2000 enumerator. The local name is in lower case so
    // that the share check also shows that WS01 and ws01 count as one computer.
    void SetUp() override { modMain::SetEnvironment(false, true, QStringLiteral("ws01")); }
    void TearDown() override {
        // The opener set by the LDAP test refers to a local variable of that test, so it must be
        // gone before another test presses the button.
        browse::setAdminWindowOpener(browse::AdminWindow::Shares, {});
        app::registerAdminWindows();
        // The next test then gets a new window with its own enumerator. This one goes while the
        // network member still exists.
        frmDirwarden::destroyInstance();
    }
    static QStringList entries(const ui::ListView* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->text(i);
        return texts;
    }
    static frmDirwarden& window() { return frmDirwarden::instance(); }

    testsupport::TestNetwork net{QString::fromUtf8(kNetwork)};
    testsupport::ScriptedUi ui;
};

TEST_F(EmbeddedBrowse, ListsBothProvidersAndTheControllerOnce) {
    window().show();
    const QStringList domains = entries(window().lstDomains);
    EXPECT_TRUE(domains.contains(QStringLiteral("WinNT://SALES"), Qt::CaseInsensitive));
    EXPECT_TRUE(domains.contains(QStringLiteral("WinNT://CORP"), Qt::CaseInsensitive));
    EXPECT_TRUE(domains.contains(kCorp, Qt::CaseInsensitive)) << domains.join(' ').toStdString();

    ui.expectMessageStartingWith(QStringLiteral("Note: We can determine"));
    // Takes the entry in the spelling the list gave it, since the checks above accept any letter
    // case.
    ASSERT_TRUE(chooseDomain(domains.filter(QStringLiteral("SALES")).first()));
    // The network holds SALESPDC both as controller and as computer, yet it appears once, in
    // brackets. The user bob is left out.
    EXPECT_EQ(entries(window().lstComputers), QStringList({"[SALESPDC]", "SALESWS1"}));
    ASSERT_TRUE(chooseComputer(QStringLiteral("[SALESPDC]")));
    EXPECT_EQ(window().NtComputer()->Name().toUpper(), QStringLiteral("SALESPDC"));
}

TEST_F(EmbeddedBrowse, LdapDomainIsQueriedAndItsComputersLookedUp) {
    window().show();
    ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
    ASSERT_TRUE(chooseDomain(kCorp));
    QStringList computers = entries(window().lstComputers);
    // DC1 sits in an organizational unit, WS01 and WS02 in a container: the query finds computers
    // in both branches.
    EXPECT_EQ(computers.size(), 3);
    for (const QString& path : {kWs01, kWs02})
        EXPECT_TRUE(computers.contains(path, Qt::CaseInsensitive)) << path.toStdString();
    EXPECT_EQ(window().NtDomain()->Name().toUpper(), QStringLiteral("CORP"));
    EXPECT_EQ(window().W2kDomain()->ADsPath().toUpper(), kCorp.toUpper());

    // A cast to a reference throws when the window holds another enumerator, so the test fails
    // here rather than on a wrong text.
    auto& w2k = dynamic_cast<cADSI_Win2000&>(window().enumerator());
    EXPECT_EQ(w2k.GetCommonName(kWs01), QStringLiteral("WS01"));
    EXPECT_EQ(w2k.GetDescription(kWs01), QStringLiteral("Front desk"));
    EXPECT_EQ(w2k.GetSamAccountName(kWs01).toUpper(), QStringLiteral("WS01$"));
    // WS02 has two descriptions, and a list of texts gives the empty text.
    EXPECT_EQ(w2k.GetDescription(kWs02), QString());

    ASSERT_TRUE(chooseComputer(computers.filter(QStringLiteral("WS01")).first()));
    EXPECT_EQ(window().NtComputer()->Name().toUpper(), QStringLiteral("WS01"));

    // ws01 is this computer: its shares may be changed.
    std::optional<bool> readOnly;
    browse::setAdminWindowOpener(
        browse::AdminWindow::Shares,
        [&](QWidget*, const core::HandOver& h) { readOnly = h.IsReadOnly; });
    QTest::mouseClick(window().cmdAdminShares, Qt::LeftButton);
    // An optional without a value is not equal to false, so this also fails when the opener never
    // ran or was handed no value.
    EXPECT_EQ(readOnly, false);
}

// The windows of the other subsystems plug into their buttons: one window each, owned by the
// main window, however often the button is pressed.
TEST_F(EmbeddedBrowse, AdministrationButtonsOpenTheirOneWindow) {
    // Replaces the environment of SetUp before the window is first used; with this enumerator no
    // note box has to be scripted.
    modMain::SetEnvironment(false, false, QString());
    chooseDomain(QStringLiteral("WinNT://SALES"));
    chooseComputer(QStringLiteral("[SALESPDC]"));
    const struct {
        QPushButton* button;
        const char* window;
    } buttons[] = {{window().cmdAdminUsers, "frmUsers"}, {window().cmdAdminGroups, "frmGroups"}};
    for (const auto& b : buttons) {
        for (int i = 0; i < 2; ++i) QTest::mouseClick(b.button, Qt::LeftButton);
        int open = 0;
        for (QWidget* w : window().findChildren<QWidget*>()) {
            // The QByteArray makes this a comparison of characters; two plain char pointers would
            // be compared by address.
            if (w->isWindow() && w->isVisible() &&
                w->metaObject()->className() == QByteArray(b.window)) {
                EXPECT_EQ(w->parentWidget(), &window());
                ++open;
            }
        }
        EXPECT_EQ(open, 1) << b.window;
    }
}

// The same domain as in the first test, now with the NT enumerator: the controller comes in
// brackets and again as an ordinary computer.
TEST_F(EmbeddedBrowse, WinNtEnumeratorListsTheControllerTwice) {
    modMain::SetEnvironment(false, false, QString());
    ASSERT_TRUE(chooseDomain(QStringLiteral("WinNT://SALES")));
    EXPECT_EQ(entries(window().lstComputers), QStringList({"[SALESPDC]", "SALESPDC", "SALESWS1"}));
}

}  // namespace

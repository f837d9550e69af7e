/*
 * Builds a directory from one JSON text and opens the Users window on it, so that a test can work
 * the widgets and then check both what they show and what the directory holds. SetUp makes the
 * network before a test calls open(), which creates the window, gives it its hand-over and shows
 * it. select() moves the list, and the reading helpers return what the widgets then say.
 * localUser() and localFlags() bypass the window and ask the store, which proves that a change was
 * really saved. Helpers that use the window member need open() to have run first.
 */
#pragma once
// A small network for the Users window tests and helpers that drive the real window: an NT
// domain whose member computer WS01 keeps local accounts in every state the window shows, an
// empty computer, and an Active Directory domain. Each test gets a fresh copy.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <memory>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/TypedViews.h"
#include "support/HandOvers.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"
#include "users/frmUsers.h"

namespace userswindow {

// The tests depend on these values, so an edit here can break several of them. The account flags
// add up from bits: 66048 is 512 + 65536, a normal account whose password does not expire, and 514
// is 512 + 2, a disabled one. Admin must stay first in sorted order, because the tests recognise a
// refresh by the selection jumping back to it.
inline const char* const kNetworkJson = R"json(
{
  "domains": [
    {
      "type": "nt", "name": "SALES", "pdc": "SALESPDC",
      "passwordPolicy": { "minLength": 6 },
      "objects": [
        { "class": "user", "name": "alice", "password": "Alice-pass1",
          "attributes": { "displayName": "Alice Smith", "description": "Sales lead",
                          "primaryGroupID": 512 } },
        { "class": "user", "name": "bob", "password": "Bob-pass1" },
        { "class": "group", "name": "Staff", "members": [ "alice" ] },
        { "class": "computer", "name": "SALESPDC" },
        { "class": "computer", "name": "EMPTY", "machine": { "users": [] } },
        { "class": "computer", "name": "WS01",
          "machine": {
            "passwordPolicy": { "minLength": 6 },
            "users": [
              { "name": "kiosk", "password": "Kiosk-pass1",
                "attributes": { "displayName": "Lobby Kiosk", "description": "Lobby screen",
                                "userAccountControl": 512, "primaryGroupID": 513,
                                "accountExpires": "never", "homeDirectory": "C:\\Home\\kiosk",
                                "scriptPath": "kiosk.cmd", "profilePath": "C:\\Profiles\\kiosk",
                                "maxStorage": 5000 } },
              { "name": "Admin", "password": "Admin-pass1",
                "attributes": { "description": "local admin", "userAccountControl": 66048,
                                "primaryGroupID": 1000,
                                "accountExpires": { "date": "2027-03-01T00:00:00" } } },
              { "name": "lee", "password": "Lee-pass1",
                "attributes": { "userAccountControl": 512,
                                "lockoutTime": { "date": "2026-12-20T10:00:00" } } },
              { "name": "temp", "password": "Temp-pass1",
                "attributes": { "userAccountControl": 512, "pwdLastSet": 0 } },
              { "name": "Zoë", "password": "Zoe-pass1",
                "attributes": { "userAccountControl": 514 } } ],
            "groups": [
              { "name": "Operators", "attributes": { "groupType": 4 }, "members": [ "kiosk" ] },
              { "name": "Users", "attributes": { "groupType": 4 },
                "members": [ "Admin", "kiosk" ] } ] } }
      ]
    },
    {
      "type": "ad", "dn": "DC=corp,DC=example",
      "passwordPolicy": { "minLength": 7 },
      "objects": [
        { "class": "container", "rdn": "CN=Users", "children": [
          { "class": "user", "rdn": "CN=Dave Brown", "password": "Dave-pass1",
            "attributes": { "sAMAccountName": "dave", "description": "Engineer" } },
          { "class": "user", "rdn": "CN=Carl Ames", "password": "Carl-pass1",
            "attributes": { "sAMAccountName": "carl", "userAccountControl": 66048 } },
          { "class": "group", "rdn": "CN=Engineers", "members": [ "dave" ] } ] },
        { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
          { "class": "computer", "rdn": "CN=DC1" } ] }
      ]
    }
  ]
}
)json";

inline const QString kNt = QStringLiteral("WinNT://SALES");
inline const QString kAd = QStringLiteral("LDAP://DC=corp,DC=example");
// Ends in a slash so that an account name can be appended directly.
inline const QString kLocal = QStringLiteral("WinNT://SALES/WS01/");

class UsersWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        net = std::make_unique<testsupport::TestNetwork>(QString::fromUtf8(kNetworkJson));
    }
    void TearDown() override {
        // The window goes first, so the network still exists while the window is being destroyed.
        window.reset();
        net.reset();
    }

    // Shows the Users window as the main window hands it over.
    frmUsers& open(const QString& computer, bool useDomain = false, const QString& domain = kNt) {
        window = std::make_unique<frmUsers>();
        // The hand-over comes before show(), so the window knows its computer by the time it
        // appears.
        window->setHandOver(testsupport::handOverFor(domain, computer, useDomain));
        window->show();
        return *window;
    }

    // Clicks the entry in the user list.
    void select(const QString& entry) {
        // Exactly one match is required, so a missing or doubled entry is reported by name. A
        // failed ASSERT leaves only this helper; the calling test carries on with the old
        // selection.
        ASSERT_EQ(window->lstUsers->texts().count(entry), 1) << entry.toStdString();
        window->lstUsers->setCurrentRow(window->lstUsers->findRow(entry));
    }
    QString selected() const { return window->lstUsers->text(window->lstUsers->currentRow()); }
    QString text(const char* labelName) const {
        auto* label = window->findChild<QLabel*>(QString::fromUtf8(labelName));
        // An unknown label is recorded as a failure here, so a misspelt name cannot pass as an
        // empty label in tests that expect no text.
        EXPECT_NE(label, nullptr) << labelName;
        return label ? label->text() : QString();
    }
    static QStringList entries(const ui::ListView* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->text(i);
        return out;
    }
    // A local account of WS01, read afresh from the store.
    static directory::IADsUser localUser(const QString& name) {
        return directory::IADsUser(
            directory::ADsGetObject(kLocal + name + QStringLiteral(",user")));
    }
    // Returns the flags as a number so that a test can mask single bits, such as 0x10000.
    static int32_t localFlags(const QString& name) {
        return localUser(name)->Get(QStringLiteral("UserFlags")).toInt32();
    }

    // Members are destroyed in reverse order, so the scripted answers outlive both the network and
    // the window.
    testsupport::ScriptedUi ui;
    std::unique_ptr<testsupport::TestNetwork> net;
    std::unique_ptr<frmUsers> window;
};

}  // namespace userswindow

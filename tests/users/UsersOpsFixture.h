#pragma once
// A small network for the user-operation tests: an NT domain with a member computer that
// keeps local accounts, and an Active Directory domain with users inside and outside
// "CN=Users". Each test gets a fresh copy.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/TypedViews.h"
#include "support/HandOvers.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace usersops {

// Flag values are written in decimal: 66114 is 0x10242, 576 is 0x200 + 0x40, and 66048 is 0x10000
// + 0x200. Some entries are odd on purpose. Alice's parameters are two spaces and dave's are one,
// eve's description has two values, zed's flags are 0, and lockedlee has a lockoutTime but no lock
// bit. Frank is the one Active Directory user outside CN=Users, which lets a listing show how far
// it reached.
inline const char* const kNetworkJson = R"json(
{
  "domains": [
    {
      "type": "nt", "name": "SALES", "pdc": "SALESPDC",
      "passwordPolicy": { "minLength": 6 },
      "objects": [
        { "class": "user", "name": "alice", "password": "Alice-pass1",
          "attributes": { "displayName": "Alice Smith", "description": "Sales lead",
                          "userAccountControl": 512, "userParameters": "  ",
                          "homeDrive": "H:", "primaryGroupID": 513, "accountExpires": "never",
                          "logonHours": { "bytes": "ffffffffffffffffffffffffffffffffffffffffff" } } },
        { "class": "user", "name": "bob", "password": "Bob-pass1",
          "attributes": { "userAccountControl": 66114,
                          "accountExpires": { "date": "2027-03-01T00:00:00" } } },
        { "class": "user", "name": "carol", "password": "Carol-pass1",
          "attributes": { "userAccountControl": 512, "pwdLastSet": 0 } },
        { "class": "user", "name": "dan", "password": "Dan-pass1",
          "attributes": { "userAccountControl": 576 } },
        { "class": "user", "name": "erin", "password": "Erin-pass1",
          "attributes": { "userAccountControl": 66048 } },
        { "class": "user", "name": "lockedlee", "password": "Lee-pass1",
          "attributes": { "userAccountControl": 512,
                          "lockoutTime": { "date": "2026-12-20T10:00:00" } } },
        { "class": "user", "name": "zed", "password": "Zed-pass1",
          "attributes": { "userAccountControl": 0 } },
        { "class": "group", "name": "Staff" },
        { "class": "computer", "name": "SALESPDC" },
        { "class": "computer", "name": "WS01",
          "machine": { "users": [
            { "name": "Admin", "password": "Admin-pass1",
              "attributes": { "description": "local admin" } },
            { "name": "kiosk", "password": "Kiosk-pass1" } ] } }
      ]
    },
    {
      "type": "ad", "dn": "DC=corp,DC=example",
      "passwordPolicy": { "minLength": 7 },
      "objects": [
        { "class": "container", "rdn": "CN=Users", "children": [
          { "class": "user", "rdn": "CN=Dave Brown", "password": "Dave-pass1",
            "attributes": { "sAMAccountName": "dave", "description": "Engineer",
                            "department": "R&D", "title": "Developer",
                            "userParameters": " " } },
          { "class": "user", "rdn": "CN=Eve Stone", "password": "Eve-pass1",
            "attributes": { "sAMAccountName": "eve", "description": [ "one", "two" ] } },
          { "class": "group", "rdn": "CN=Domain Users" } ] },
        { "class": "organizationalUnit", "rdn": "OU=Labs", "children": [
          { "class": "user", "rdn": "CN=Frank Lab", "password": "Frank-pass1",
            "attributes": { "sAMAccountName": "frank" } } ] },
        { "class": "container", "rdn": "CN=Computers", "children": [
          { "class": "computer", "rdn": "CN=WS02" } ] },
        { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
          { "class": "computer", "rdn": "CN=DC1" } ] }
      ]
    }
  ]
}
)json";

inline const QString kNt = QStringLiteral("WinNT://SALES");
inline const QString kAd = QStringLiteral("LDAP://DC=corp,DC=example");
// The user paths must match the nesting in the JSON, read from the inside outwards: the user, its
// container, then the domain. They also serve as the expected list entries, so their letter case
// counts there.
inline const QString kDave = QStringLiteral("LDAP://CN=Dave Brown,CN=Users,DC=corp,DC=example");
inline const QString kEve = QStringLiteral("LDAP://CN=Eve Stone,CN=Users,DC=corp,DC=example");
inline const QString kFrank = QStringLiteral("LDAP://CN=Frank Lab,OU=Labs,DC=corp,DC=example");

// A fresh network on a Windows 2000 workstation with the scripted toolkit hook.
class UsersOps : public ::testing::Test {
  protected:
    void SetUp() override {
        // The true in second place selects the query branch of the listing for LDAP domains. A
        // test that needs the walk calls SetEnvironment again with false.
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        // Building the network from the text for each test means that renames and deletions in one
        // test cannot reach the next.
        net = std::make_unique<testsupport::TestNetwork>(QString::fromUtf8(kNetworkJson));
    }
    // The network is released here, while ui and chosen still exist, because gtest destroys the
    // members of a fixture after TearDown.
    void TearDown() override { net.reset(); }

    // The user object at a path, read afresh from the store.
    static directory::IADsUser user(const QString& path) {
        return directory::IADsUser(directory::ADsGetObject(path));
    }
    // Takes a WinNT path, since "UserFlags" is the property name in that view; the JSON stores the
    // value under userAccountControl.
    static int32_t flagsOf(const QString& winNtPath) {
        return directory::ADsGetObject(winNtPath)->Get(QStringLiteral("UserFlags")).toInt32();
    }

    // The choice a window hands its operations when this domain entry is chosen: its
    // containers bound as the main window binds them.
    void useDomain(const QString& entry) {
        // Only the snapshot of the hand-over is kept. Call this before constructing the cUsers
        // that is to work on the domain; a later call replaces the choice for the constructions
        // that follow.
        chosen = testsupport::handOverFor(entry, QString(), true).snapshot;
        // The binding is required for an LDAP entry too, because Active Directory users are read
        // through the domain's WinNT view. A failed assertion leaves this function, not the test
        // that called it.
        ASSERT_NE(chosen.NtDomain, nullptr);
    }

    testsupport::ScriptedUi ui;
    std::unique_ptr<testsupport::TestNetwork> net;
    core::Snapshot chosen;
};

}  // namespace usersops

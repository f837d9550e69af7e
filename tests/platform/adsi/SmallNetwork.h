/*
 * Supplies one JSON text that test fixtures hand to TestNetwork to build their network, and keeps
 * no state of its own. The expected values in those tests come straight from it: its three users,
 * two groups and two computers in the AD domain make up the seven names of an unfiltered listing.
 * Several entries exist to bring about one refusal, such as canPause false on Alerter, StartType 4
 * on Fax, deniedProperties on Vault and requireCredentials on WS01. Adding, renaming or removing
 * an object therefore changes what the listing tests must expect.
 */
#pragma once
// A small network for the directory store's tests: an AD domain with users in CN=Users and
// in an organizational unit, groups of several kinds, a member server with machine-local
// objects, and an NT-style domain with its controller.
#include <QString>

namespace adsitest {

// Returns the same text on every call. It is a raw string, so the backslashes belong to JSON and
// not to C++: D:\\Public is read as D:\Public. In Carol's rdn the JSON escapes leave a backslash
// before each quote and before the comma, as a distinguished name needs for those characters;
// without the one before the comma, the name would end at Diaz. Members are given by account name,
// and Printing holds both alice and the group Accountants, so she belongs to it directly and
// through a nested group.
inline QString smallNetwork() {
    return QStringLiteral(R"json({
  "domains": [
    { "type": "ad", "dn": "DC=corp,DC=example",
      "passwordPolicy": { "minLength": 6, "maxAgeDays": 42 },
      "objects": [
        { "class": "container", "rdn": "CN=Users", "children": [
          { "class": "user", "rdn": "CN=Alice Smith", "password": "fake-alice-1",
            "attributes": { "sAMAccountName": "alice", "displayName": "Alice Smith",
                            "description": "Accounts", "mail": "alice@corp.example" } },
          { "class": "user", "rdn": "CN=Bob Jones",
            "attributes": { "sAMAccountName": "bob", "userAccountControl": 66048,
                            "lockoutTime": 5000 } },
          { "class": "group", "rdn": "CN=Accountants", "members": [ "alice" ],
            "attributes": { "sAMAccountName": "Accountants", "groupType": -2147483646 } },
          { "class": "group", "rdn": "CN=Printing", "members": [ "alice", "Accountants" ],
            "attributes": { "groupType": 4 } }
        ] },
        { "class": "organizationalUnit", "rdn": "OU=Staff", "children": [
          { "class": "user", "rdn": "CN=Carol \\\"CJ\\\" Diaz\\, Jr.", "password": "fake-carol-1",
            "attributes": { "sAMAccountName": "carol" } }
        ] },
        { "class": "container", "rdn": "CN=Computers", "children": [
          { "class": "computer", "rdn": "CN=WS01",
            "attributes": { "operatingSystem": "Windows 2000 Professional" },
            "machine": {
              "users": [ { "name": "Administrator", "password": "fake-admin-1" } ],
              "groups": [ { "name": "Administrators", "members": [ "Administrator", "CORP\\alice" ] } ],
              "services": [
                { "name": "Spooler", "properties": { "DisplayName": "Print Spooler", "Status": 4, "StartType": 2 } },
                { "name": "Alerter", "canPause": false, "properties": { "DisplayName": "Alerter", "Status": 4, "StartType": 3 } },
                { "name": "Fax", "properties": { "DisplayName": "Fax Service", "Status": 1, "StartType": 4 } }
              ],
              "fileService": {
                "properties": { "DisplayName": "Server", "Status": 4 },
                "shares": [
                  { "name": "Public", "properties": { "Path": "D:\\Public", "Description": "Everyone", "CurrentUserCount": 2 } },
                  { "name": "Vault", "properties": { "Path": "D:\\Vault", "Description": "Secret" }, "deniedProperties": [ "Path" ] }
                ],
                "sessions": [ { "name": "ALICE\\WS02", "properties": { "User": "alice", "ConnectTime": 3725 } } ],
                "resources": [ { "name": "7", "properties": { "Path": "D:\\Public\\a.doc", "User": "", "LockCount": 1 } } ]
              },
              "printQueues": [ { "name": "Laser", "properties": { "Status": 0 },
                "jobs": [ { "name": "12", "properties": { "Description": "report", "Status": 1024 } } ] } ],
              "management": { "requireCredentials": true,
                "classes": { "Win32_OperatingSystem": [ { "Caption": "Windows 2000", "Version": "5.0.2195" } ] } }
            } }
        ] },
        { "class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
          { "class": "computer", "rdn": "CN=DC1" }
        ] }
      ] },
    { "type": "nt", "name": "SALES", "pdc": "SALESPDC",
      "objects": [
        { "class": "computer", "name": "SALESPDC" },
        { "class": "user", "name": "dave", "password": "fake-dave-1" },
        { "class": "group", "name": "Sales Staff", "members": [ "dave" ], "attributes": { "groupType": 2 } }
      ] }
  ]
})json");
}

}  // namespace adsitest

#pragma once
// A small network for the management tests: a member computer of an AD domain whose local
// Administrators group holds the domain's Domain Admins, with domain accounts that are and
// are not administrators, a disabled one, and a computer without management data.
#include <QString>

namespace wmitest {

inline QString wmiNetwork() {
    return QStringLiteral(R"json({
  "domains": [
    { "type": "ad", "dn": "DC=corp,DC=example",
      "objects": [
        { "class": "container", "rdn": "CN=Users", "children": [
          { "class": "user", "rdn": "CN=Ann Admin", "password": "fake-ann-1",
            "attributes": { "sAMAccountName": "ann" } },
          { "class": "user", "rdn": "CN=Ned Nested", "password": "fake-ned-1",
            "attributes": { "sAMAccountName": "ned" } },
          { "class": "user", "rdn": "CN=Uma User", "password": "fake-uma-1",
            "attributes": { "sAMAccountName": "uma" } },
          { "class": "user", "rdn": "CN=Dora Disabled", "password": "fake-dora-1",
            "attributes": { "sAMAccountName": "dora", "userAccountControl": 514 } },
          { "class": "group", "rdn": "CN=Helpdesk", "members": [ "ned" ] },
          { "class": "group", "rdn": "CN=Domain Admins", "members": [ "ann", "Helpdesk", "dora" ] }
        ] },
        { "class": "container", "rdn": "CN=Computers", "children": [
          { "class": "computer", "rdn": "CN=WS01",
            "machine": {
              "users": [ { "name": "Administrator", "password": "fake-ws01-admin" },
                         { "name": "kiosk", "password": "fake-kiosk-1" } ],
              "groups": [ { "name": "Administrators",
                            "members": [ "Administrator", "CORP\\Domain Admins" ] } ],
              "management": { "classes": {
                "Win32_OperatingSystem": [ { "Caption": "Windows 2000 Professional",
                  "Version": "5.0.2195", "Organization": null,
                  "FreePhysicalMemory": { "broken": true }, "BuildType": "Uniprocessor Free" } ],
                "Win32_ComputerSystem": [ { "Domain": "CORP", "NumberOfProcessors": 2 },
                                          { "Domain": "CORP", "NumberOfProcessors": 4 } ] } }
            } },
          { "class": "computer", "rdn": "CN=WS02", "machine": { "users": [] } }
        ] }
      ] }
  ]
})json");
}

}  // namespace wmitest

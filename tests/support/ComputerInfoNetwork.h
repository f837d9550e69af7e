/*
 * Supplies one JSON text describing domains, their objects and what each computer's machine part
 * offers. That part can hold a fileService with sessions and resources, and a management section
 * with rows of properties by class. What is left out matters as much as what is there: WS2 has a
 * file service with two empty lists, BARE has no machine part at all, and APP1 has a file service
 * but no management section.
 */
#pragma once
// A small network for the computer-information tests: an NT domain whose file server has
// sessions and open resources (one held without a user, one whose user cannot be read), a
// workstation whose file server has none, a computer without a file server; and an AD domain
// with a member server. Remote management needs an administrator of the computer's domain.
#include <QString>

namespace testsupport {

// The raw string leaves backslashes to JSON, where each pair means one, so JO\\WS2 is read as
// JO\WS2. ConnectTime counts seconds in ADSI: 3725 is 1 hour, 2 minutes and 5 seconds, and 90061
// passes a full day by 1 hour, 1 minute and 1 second. Resource 12 has a user made of blanks, not a
// missing one; resource 13 has a stored user that is refused on reading. Memory sizes are text
// while NumberOfProcessors is a number, and Manufacturer is present but null, so a reader has to
// cope with all three.
inline QString computerInfoNetwork() {
    return QStringLiteral(R"json({
  "domains": [
    { "type": "nt", "name": "SALES", "pdc": "FS1",
      "objects": [
        { "class": "user", "name": "boss", "password": "fake-boss-1" },
        { "class": "user", "name": "jo", "password": "fake-jo-1" },
        { "class": "group", "name": "Domain Admins", "members": [ "boss" ] },
        { "class": "computer", "name": "FS1",
          "attributes": { "processor": "x86 Family 6 Model 8", "processorCount": "2",
                          "operatingSystem": "Windows NT Server",
                          "operatingSystemVersion": "4.0", "owner": "Sales IT" },
          "machine": {
            "fileService": {
              "sessions": [
                { "name": "JO\\WS2", "properties": { "User": "jo", "ConnectTime": 3725 } },
                { "name": "BOSS\\WS3", "properties": { "User": "boss", "ConnectTime": 0 } } ],
              "resources": [
                { "name": "11", "properties": { "Path": "D:\\Sales\\plan.xls", "User": "jo",
                                                "LockCount": 2 } },
                { "name": "12", "properties": { "Path": "\\PIPE\\spoolss", "User": "   ",
                                                "LockCount": 0 } },
                { "name": "13", "properties": { "Path": "D:\\Sales\\secret.doc", "User": "boss" },
                  "deniedProperties": [ "User", "LockCount" ] } ] },
            "management": { "classes": {
              "Win32_OperatingSystem": [ { "Caption": "Microsoft Windows NT Server",
                "Version": "4.0.1381", "BuildType": "Uniprocessor Free",
                "Organization": "Example Sales Ltd", "FreePhysicalMemory": "65536",
                "FreeVirtualMemory": "409600", "RegisteredUser": "Sales IT" } ],
              "Win32_ComputerSystem": [ { "Description": "AT/AT COMPATIBLE", "Domain": "SALES",
                "NumberOfProcessors": 2, "PrimaryOwnerName": "Sales IT",
                "SystemType": "x86-based PC", "TotalPhysicalMemory": "1073209344",
                "Manufacturer": null } ] } } } },
        { "class": "computer", "name": "WS2",
          "attributes": { "operatingSystem": "Windows NT Workstation" },
          "machine": { "fileService": { "sessions": [], "resources": [] },
                       "management": { "classes": {
                         "Win32_OperatingSystem": [ { "Caption": "Microsoft Windows NT Workstation" } ],
                         "Win32_ComputerSystem": [ { "Domain": "SALES" } ] } } } },
        { "class": "computer", "name": "BARE" }
      ] },
    { "type": "ad", "dn": "DC=corp,DC=example",
      "objects": [
        { "class": "container", "rdn": "CN=Computers", "children": [
          { "class": "computer", "rdn": "CN=APP1",
            "attributes": { "operatingSystem": "Windows 2000 Server" },
            "machine": { "fileService": {
              "sessions": [ { "name": "ANN\\PC9", "properties": { "User": "ann", "ConnectTime": 90061 } } ],
              "resources": [] } } }
        ] }
      ] }
  ]
})json");
}

}  // namespace testsupport

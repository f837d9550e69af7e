#pragma once
// A small network for the service tests: an NT domain whose controller runs services in
// every state and with the odd values a service can report, and a member computer that
// runs none.
#include <QString>

#include "core/HandOver.h"
#include "directory/Binding.h"

namespace servicestest {

inline const QString kNtDomain = QStringLiteral("WinNT://SALES");
// The JSON below describes only SALES, so this path stands for no domain in it.
inline const QString kAdDomain = QStringLiteral("LDAP://DC=corp,DC=example");

inline directory::ObjectPtr computer(const QString& name) {
    return directory::ADsGetObject(kNtDomain + QStringLiteral("/") + name);
}

// What a window listing that computer hands its operations.
inline core::Snapshot snapshotOf(const directory::ObjectPtr& container) {
    core::Snapshot snapshot;
    snapshot.NtComputer = container;
    return snapshot;
}
inline core::Snapshot snapshotOf(const QString& name) {
    return snapshotOf(computer(name));
}

// Dependencies come in several shapes: a list, an empty list, a list whose first entry is empty
// (Messenger), a single text (Alerter), a number (Schedule) and none at all (LanmanWorkstation).
// Messenger's ServiceType 3, Schedule's StartType 7 and Odd's Status 8 are numbers without a text
// of their own. Sealed has a Status of 4 but denies reading it, and TwinA and TwinB share a
// display name while differing in state. Tests may rely on these values, so add a service instead
// of changing one.
inline QString serviceNetwork() {
    // In a raw string the backslashes reach the JSON parser as written, so each pair there becomes
    // one: C:\\WINNT is read as C:\WINNT.
    return QStringLiteral(R"({"domains": [{
  "type": "nt", "name": "SALES", "pdc": "SALESPDC",
  "objects": [
    {"class": "computer", "name": "SALESPDC", "machine": {
      "services": [
        {"name": "RpcSs", "canStop": false, "properties": {"DisplayName": "Remote Procedure Call",
          "Status": 4, "StartType": 2, "ServiceType": 16, "ErrorControl": 1,
          "Path": "C:\\WINNT\\system32\\rpcss.exe", "LoadOrderGroup": "COM Infrastructure",
          "ServiceAccountName": "LocalSystem", "Version": "5.0", "Dependencies": []}},
        {"name": "Spooler", "properties": {"DisplayName": "Print Spooler", "Status": 4,
          "StartType": 2, "ServiceType": 272, "ErrorControl": 1,
          "Dependencies": ["RpcSs", "LanmanWorkstation", "Tcpip"]}},
        {"name": "Alerter", "canPause": false, "properties": {"DisplayName": "Alerter",
          "Status": 4, "StartType": 3, "ServiceType": 32, "ErrorControl": 0,
          "Dependencies": "LanmanWorkstation"}},
        {"name": "LanmanWorkstation", "properties": {"DisplayName": "Workstation", "Status": 4,
          "StartType": 2, "ServiceType": 32, "ErrorControl": 1}},
        {"name": "Messenger", "properties": {"DisplayName": "Messenger", "Status": 1,
          "StartType": 3, "ServiceType": 3, "ErrorControl": 4,
          "Dependencies": ["", "LanmanWorkstation"]}},
        {"name": "Fax", "properties": {"DisplayName": "Fax Service", "Status": 1,
          "StartType": 4, "ServiceType": 16, "ErrorControl": 2, "Dependencies": []}},
        {"name": "Schedule", "properties": {"DisplayName": "Task Scheduler", "Status": 7,
          "StartType": 7, "ServiceType": 288, "ErrorControl": 3, "Dependencies": 5}},
        {"name": "Hung", "properties": {"DisplayName": "Hung Service", "Status": 3,
          "StartType": 3, "ServiceType": 16}},
        {"name": "Odd", "properties": {"DisplayName": "Odd Service", "Status": 8}},
        {"name": "Sealed", "deniedProperties": ["Status", "StartType", "HostComputer",
          "Dependencies", "ServiceType", "ErrorControl", "LoadOrderGroup"],
          "properties": {"Status": 4}},
        {"name": "TwinA", "properties": {"DisplayName": "Twin Service", "Status": 1,
          "StartType": 3}},
        {"name": "TwinB", "properties": {"DisplayName": "Twin Service", "Status": 4,
          "StartType": 3}}
      ]}},
    {"class": "computer", "name": "QUIET", "machine": {"users": [{"name": "Administrator"}]}}
  ]}]})");
}

}  // namespace servicestest

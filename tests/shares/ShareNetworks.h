#pragma once
// A small network for the share tests: an NT domain whose file server describes its folders,
// a computer whose disks are this machine's, one that shares nothing, and an Active Directory
// domain's workstation.
#include <QString>

namespace sharestest {

inline const QString kNtDomain = QStringLiteral("WinNT://SALES");
inline const QString kServer = QStringLiteral("FS1");
inline const QString kHere = QStringLiteral("HERE");
inline const QString kBare = QStringLiteral("BARE");  // shares nothing
inline const QString kAdDomain = QStringLiteral("LDAP://DC=corp,DC=example");
inline const QString kAdComputer = QStringLiteral("LDAP://CN=WS01,CN=Computers,DC=corp,DC=example");

inline QString shareNetwork() {
    return QStringLiteral(R"({"domains": [{
  "type": "nt", "name": "SALES", "pdc": "FS1",
  "objects": [
    {"class": "computer", "name": "FS1", "machine": {"fileService": {
      "folders": ["D:\\Sales\\Reports"],
      "shares": [
        {"name": "Public", "properties": {"Path": "D:\\Public", "Description": "Everyone",
                                          "MaxUserCount": -1, "CurrentUserCount": 3}},
        {"name": "Quotes", "properties": {"Path": "D:\\Sales\\Quotes",
                                          "Description": "Customer quotes",
                                          "MaxUserCount": 5, "CurrentUserCount": 2}},
        {"name": "Vault", "properties": {"Path": "D:\\Vault", "Description": "Secret"},
         "deniedProperties": ["Path"]},
        {"name": "Payroll$", "properties": {"Path": "D:\\Payroll", "Description": "Pay"},
         "deniedProperties": ["Path", "Description"]}]}}},
    {"class": "computer", "name": "HERE", "machine": {"fileService": {
      "fileSystem": "host",
      "shares": [{"name": "Temp", "properties": {"Path": "/tmp", "Description": "Scratch"}}]}}},
    {"class": "computer", "name": "BARE", "machine": {"fileService": {"shares": []}}}
  ]}, {
  "type": "ad", "dn": "DC=corp,DC=example",
  "objects": [
    {"class": "container", "rdn": "CN=Computers", "children": [
      {"class": "computer", "rdn": "CN=WS01", "machine": {"fileService": {
        "shares": [{"name": "Drop", "properties": {"Path": "C:\\Drop"}}]}}}]}
  ]}]})");
}

}  // namespace sharestest

/*
 * Supplies the JSON that fixtures pass to TestNetwork, plus the paths the tests use to address
 * objects in it. The constants and the JSON repeat the same domain names, so a rename has to be
 * made in both. Tests also rely on the exact members, types and descriptions, so an added group or
 * member changes expected counts and lists elsewhere.
 */
#pragma once
// Small networks for the group tests: an NT domain with a member computer, and an Active
// Directory domain whose groups sit both in CN=Users and in an organizational unit.
#include <QString>

namespace groupstest {

inline const QString kNtDomain = QStringLiteral("WinNT://SALES");
inline const QString kAdDomain = QStringLiteral("LDAP://DC=corp,DC=example");
// Starts with a comma so that it can follow a relative name directly.
inline const QString kAdUsers = QStringLiteral(",CN=Users,DC=corp,DC=example");

inline QString adPath(const QString& rdn) {
    return QStringLiteral("LDAP://") + rdn + kAdUsers;
}

// The negative types are signed forms of flag values: -2147483646 is 0x80000002, a global security
// group, and -2147483644 is 0x80000004, a local one. Bob is in both Staff and Printing, which lets
// tests remove one membership and still find the other.
inline QString ntNetwork() {
    return QStringLiteral(R"({"domains": [{
  "type": "nt", "name": "SALES", "pdc": "SALESPDC",
  "objects": [
    {"class": "user", "name": "alice"},
    {"class": "user", "name": "bob"},
    {"class": "user", "name": "carol"},
    {"class": "group", "name": "Staff", "members": ["alice", "bob"],
     "attributes": {"groupType": -2147483646, "description": "All staff"}},
    {"class": "group", "name": "Printing", "members": ["bob"],
     "attributes": {"groupType": -2147483644, "description": "May print"}},
    {"class": "group", "name": "Newsletter", "attributes": {"groupType": 2}},
    {"class": "computer", "name": "SALESPDC"},
    {"class": "computer", "name": "WS01", "machine": {
      "users": [{"name": "Administrator"}, {"name": "guest"}],
      "groups": [
        {"name": "Administrators", "attributes": {"groupType": 4},
         "members": ["Administrator", "SALES\\alice"]},
        {"name": "Users", "attributes": {"groupType": 4}, "members": ["guest"]}]}},
    {"class": "computer", "name": "WS02", "machine": {"users": [{"name": "Administrator"}]}}
  ]}]})");
}

// Mail List has the account name "maillist", so a test can tell which of the two names was used.
// It belongs to both Helpdesk and Sales Team, while Bob reaches Helpdesk only through it; that
// separates direct from nested membership.
inline QString adNetwork() {
    return QStringLiteral(R"({"domains": [{
  "type": "ad", "dn": "DC=corp,DC=example",
  "objects": [
    {"class": "container", "rdn": "CN=Users", "children": [
      {"class": "user", "rdn": "CN=Alice Smith", "attributes": {"sAMAccountName": "alice"}},
      {"class": "user", "rdn": "CN=Bob Jones", "attributes": {"sAMAccountName": "bob"}},
      {"class": "group", "rdn": "CN=Domain Admins", "members": ["alice"],
       "attributes": {"groupType": -2147483646, "description": "Administrators of the domain"}},
      {"class": "group", "rdn": "CN=Mail List", "members": ["bob"],
       "attributes": {"sAMAccountName": "maillist", "groupType": 8}},
      {"class": "group", "rdn": "CN=Helpdesk", "attributes": {"groupType": -2147483644},
       "members": ["CN=Domain Admins,CN=Users,DC=corp,DC=example",
                   "CN=Mail List,CN=Users,DC=corp,DC=example"]}]},
    {"class": "organizationalUnit", "rdn": "OU=Sales", "children": [
      {"class": "group", "rdn": "CN=Sales Team",
       "members": ["bob", "CN=Mail List,CN=Users,DC=corp,DC=example"],
       "attributes": {"groupType": -2147483646}}]},
    {"class": "organizationalUnit", "rdn": "OU=Domain Controllers", "children": [
      {"class": "computer", "rdn": "CN=DC1"}]}
  ]}]})");
}

}  // namespace groupstest

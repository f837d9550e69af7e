#pragma once
// Where the user operations find their accounts: the WinNT domain container handed to their
// window, the WinNT container of a list's accounts, and a guard for objects never bound.
#include <QString>

#include "directory/IADs.h"

namespace users {

// The WinNT container of an account: ntDomain, the domain handed to the window, for a
// domain-wide list (also for an LDAP domain, whose WinNT view it is), the computer's own
// container otherwise.
directory::ObjectPtr winNtAccountContainer(const directory::ObjectPtr& ntDomain,
                                           const QString& domainPath, const QString& computerName,
                                           bool isDomain);

// The account's user object in that container.
directory::ObjectPtr winNtUser(const directory::ObjectPtr& ntDomain, const QString& domainPath,
                               const QString& computerName, const QString& userName, bool isDomain);

// The object itself; a step on an object that was never bound fails as the directory does.
directory::IADs& bound(const directory::ObjectPtr& object);

}  // namespace users

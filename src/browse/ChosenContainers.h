#pragma once
// Binds the containers of a chosen domain or computer the way the main window keeps them:
// the LDAP container and its WinNT view for an LDAP path, the WinNT container otherwise.
#include <QString>

#include "directory/IADs.h"

namespace browse {

struct ChosenContainers {
    directory::ObjectPtr Nt;
    directory::ObjectPtr W2k;  // nullptr for a WinNT entry
};

// A domain entry: "WinNT://" + name or "LDAP://" + distinguished name. Failures reach the
// caller as directory::DirError.
ChosenContainers bindDomain(const QString& domainPath);
// A computer entry without its brackets: a name, or an LDAP path of the computer object.
ChosenContainers bindComputer(const QString& computerName);

}  // namespace browse

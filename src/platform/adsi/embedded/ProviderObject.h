#pragma once
// The provider objects "WinNT:" and "LDAP:" that "ADS:" holds: containers of the domains
// each namespace serves ("WinNT://CORP" for every domain, "LDAP://DC=corp,DC=example" for
// the Active Directory ones), in the order the network lists its domains.
#include <memory>

#include "directory/IADs.h"

namespace platform::embedded {

class Network;

directory::ObjectPtr winNtProvider(std::shared_ptr<Network> net);
directory::ObjectPtr ldapProvider(std::shared_ptr<Network> net);

}  // namespace platform::embedded

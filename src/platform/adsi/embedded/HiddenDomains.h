#pragma once
// The embedded domains that a real domain of the same NetBIOS name or LDAP base stands in
// for. Such a domain and everything in it (its accounts, computers, their services, queues
// and management data) is out of reach: a name can only ever mean one domain, and the one
// the administrator configured is the real one.
#include <QString>
#include <vector>

#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

struct DomainNames {
    QString netbios;
    QString baseDn;
};

// Replaces the names hidden before.
void hideDomains(const std::vector<DomainNames>& names);

// True when a real domain stands in for d.
bool isHidden(const DomainRow& d);

}  // namespace platform::embedded

#pragma once
// The sessions open on a real domain's server, from its server-service interface.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/adsi/ldap/RealDomain.h"

namespace platform::rpc {

struct SessionInfo {
    QString client;  // the computer the session comes from, without leading "\\"
    QString user;    // as the server names it, "DOMAIN\name" on Samba
    int32_t connectSeconds = 0;
    int32_t idleSeconds = 0;
};

// Level 1 of the enumeration: Samba's server answers levels 0 and 1 only, and 0 has no user.
std::vector<SessionInfo> enumSessions(const ldap::DomainPtr& domain, const QString& host);

// For the test that proves the declared layout: the size of the request structure as the
// interface's marshalling table records it, and as it is declared here.
struct SessionCallLayout {
    const char* tableName;
    size_t tableSize;
    size_t declaredSize;
};
SessionCallLayout sessionCallLayout();

}  // namespace platform::rpc

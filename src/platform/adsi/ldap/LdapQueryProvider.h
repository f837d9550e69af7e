#pragma once
// The query provider's commands, both forms, run by a real domain's server: the filter goes
// to the server as LDAP text, only the named attributes are asked for, in pages.
#include <memory>

#include "directory/Query.h"
#include "platform/adsi/ldap/RealDomain.h"

namespace platform::ldap {

// Serves the commands whose base lies in one of domains; hands the others to fallback
// (which may be empty: such a command then fails with E_ADS_BAD_PATHNAME).
std::shared_ptr<directory::QueryProvider> makeRealDomainQueryProvider(
    std::vector<DomainPtr> domains, directory::QueryProviderFactory fallback);

}  // namespace platform::ldap

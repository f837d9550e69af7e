#pragma once
// Serves the real domains of the configuration beside the embedded network: their paths
// in the "WinNT:" and "LDAP:" namespaces and their query commands go to their domain
// controllers, every other path to the provider that was there before, and both
// namespaces list the real domains after the others.
#include <QString>
#include <optional>
#include <vector>

#include "platform/adsi/realdomain/DomainConfig.h"

namespace platform::realdomain {

// Serves these domains (replacing any served before); their controllers answer the
// domain-controller lookup.
void installRealDomains(const std::vector<DomainSettings>& domains);

// The domain controller of a served real domain (by NetBIOS name, any case), as the domain
// names it (NetGetDCName); nullopt for a domain that is not served.
std::optional<QString> controllerOf(const QString& netbiosName);

}  // namespace platform::realdomain

#pragma once
// Finds the primary domain controller of a domain by asking the directory that the platform
// serves. A backend other than the embedded network registers its own resolver.
#include <QString>
#include <functional>
#include <optional>

namespace platform::win32 {

// The controller's plain name for a domain name, or empty when none is known.
using DomainControllerResolver = std::function<QString(const QString& domain)>;

// Replaces the resolver; an empty function restores the embedded network's.
void setDomainControllerResolver(DomainControllerResolver resolver);

// The real domains answer for themselves, before the embedded network: their controller's
// name for a domain they serve, nullopt for any other. Set when they are installed, which
// may be from a module loaded at run time; an empty function serves none.
using RealDomainControllers = std::function<std::optional<QString>(const QString& domain)>;
void setRealDomainControllers(RealDomainControllers controllers);

// The controller's plain name, or empty. Never throws.
QString primaryDomainControllerOf(const QString& domain);

}  // namespace platform::win32

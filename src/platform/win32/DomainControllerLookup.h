#pragma once
// Finds the primary domain controller of a domain by asking the directory that the platform
// serves. A backend other than the embedded network registers its own resolver.
#include <QString>
#include <functional>

namespace platform::win32 {

// The controller's plain name for a domain name, or empty when none is known.
using DomainControllerResolver = std::function<QString(const QString& domain)>;

// Replaces the resolver; an empty function restores the embedded network's.
void setDomainControllerResolver(DomainControllerResolver resolver);

// The controller's plain name, or empty. Never throws.
QString primaryDomainControllerOf(const QString& domain);

}  // namespace platform::win32

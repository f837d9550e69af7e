#include "platform/win32/DomainControllerLookup.h"

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/realdomain/RealDomains.h"

namespace platform::win32 {

namespace {

QString askTheDirectory(const QString& domain) {
    // A real domain answers for itself.
    if (std::optional<QString> controller = realdomain::controllerOf(domain)) return *controller;
    return embedded::primaryDomainController(domain).value_or(QString());
}

DomainControllerResolver& resolver() {
    static DomainControllerResolver current;
    return current;
}

}  // namespace

void setDomainControllerResolver(DomainControllerResolver r) {
    resolver() = std::move(r);
}

QString primaryDomainControllerOf(const QString& domain) {
    if (domain.isEmpty()) return {};
    try {
        return resolver() ? resolver()(domain) : askTheDirectory(domain);
    } catch (const directory::DirError&) {
        return {};
    }
}

}  // namespace platform::win32

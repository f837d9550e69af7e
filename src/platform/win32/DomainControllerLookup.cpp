#include "platform/win32/DomainControllerLookup.h"

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"

namespace platform::win32 {

namespace {

QString askEmbeddedNetwork(const QString& domain) {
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
        return resolver() ? resolver()(domain) : askEmbeddedNetwork(domain);
    } catch (const directory::DirError&) {
        return {};
    }
}

}  // namespace platform::win32

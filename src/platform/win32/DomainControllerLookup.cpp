/*
 * Looks up a domain's controller through two replaceable functions held in function-local statics.
 * A registered resolver answers alone; without one, the real domains are asked first and the
 * embedded network second.
 */
#include "platform/win32/DomainControllerLookup.h"

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"

namespace platform::win32 {

namespace {

RealDomainControllers& realDomains() {
    static RealDomainControllers current;
    return current;
}

QString askTheDirectory(const QString& domain) {
    if (realDomains()) {
        // Only nullopt moves on to the embedded network; an empty name from a real domain is a
        // final answer.
        if (std::optional<QString> controller = realDomains()(domain)) return *controller;
    }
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

void setRealDomainControllers(RealDomainControllers controllers) {
    realDomains() = std::move(controllers);
}

QString primaryDomainControllerOf(const QString& domain) {
    if (domain.isEmpty()) return {};
    try {
        return resolver() ? resolver()(domain) : askTheDirectory(domain);
    } catch (const directory::DirError&) {
        // A directory failure reads the same as an unknown domain.
        return {};
    }
}

}  // namespace platform::win32

/*
 * Places the configured real domains in front of whatever already serves the "WinNT:" and "LDAP:"
 * namespaces and the "ADsDSOObject" queries. installRealDomains saves the earlier providers in the
 * state behind served(), fills the domain list and registers the binders below in their place. A
 * later bind looks its path up in that list, by NetBIOS name or by distinguished name, and goes to
 * the saved provider when no domain matches. Queries take another way: their factory carries its
 * own copy of the list and of the fallback.
 */
#include "platform/adsi/realdomain/RealDomains.h"

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Query.h"
#include "platform/BrokenPipes.h"
#include "platform/adsi/WinNtPath.h"
#include "platform/adsi/ldap/DirEntry.h"
#include "platform/adsi/ldap/LdapDirObject.h"
#include "platform/adsi/ldap/LdapQueryProvider.h"
#include "platform/adsi/netapi/NetApiSession.h"
#include "platform/adsi/netapi/NtDomainObject.h"
#include "platform/adsi/realdomain/ProviderObject.h"
#include "platform/win32/DomainControllerLookup.h"

namespace platform::realdomain {

using directory::DirError;
using directory::ObjectPtr;
using ldap::DomainPtr;
namespace err = directory::err;

namespace {

// Written by installRealDomains and read by the binders at each call, so a new list reaches them
// without registering again.
struct Served {
    std::vector<DomainPtr> domains;
    // What served each namespace before the real domains joined it.
    directory::ProviderBinder winNt, ldap;
    directory::QueryProviderFactory queries;
};

// The query factory of the real domains, told apart from the one it hands on to.
struct RealQueries {
    // Copied at registration: a later change to Served does not reach a factory already handed
    // out, though both share the domain objects.
    std::vector<DomainPtr> domains;
    directory::QueryProviderFactory fallback;
    std::shared_ptr<directory::QueryProvider> operator()() const {
        return ldap::makeRealDomainQueryProvider(domains, fallback);
    }
};

Served& served() {
    static Served s;
    return s;
}

// Null when no served domain has the name; of two with the same name the first configured one
// wins.
DomainPtr domainOfNetbios(const QString& name) {
    for (const DomainPtr& d : served().domains) {
        if (d->netbiosName().compare(name, Qt::CaseInsensitive) == 0) return d;
    }
    return nullptr;
}

DomainPtr domainOfDn(const QString& dn) {
    for (const DomainPtr& d : served().domains) {
        if (d->holds(dn)) return d;
    }
    return nullptr;
}

// An empty binder means nothing served the namespace before, so the path can belong to nobody and
// is refused as a bad path.
ObjectPtr handOn(const directory::ProviderBinder& previous, const QString& path) {
    if (!previous) throw DirError(err::E_ADS_BAD_PATHNAME);
    return previous(path);
}

ObjectPtr bindWinNt(const QString& path) {
    // The bare namespace, in any case, is the root object: it lists one object per served domain
    // after the earlier provider's children.
    if (path.compare(QLatin1String("WinNT:"), Qt::CaseInsensitive) == 0) {
        std::vector<ObjectPtr> extra;
        for (const DomainPtr& d : served().domains)
            extra.push_back(netapi::bindWinNt(d, {d->netbiosName()}, {}));
        return makeProviderObject(QStringLiteral("WinNT:"), served().winNt, std::move(extra));
    }
    std::optional<adsi::WinNtPath> parsed = adsi::WinNtPath::parse(path);
    // A path that does not parse, or whose first component is no served domain, is not an error
    // here; the earlier provider decides about it.
    if (parsed) {
        if (DomainPtr d = domainOfNetbios(parsed->components.front()))
            return netapi::bindWinNt(d, parsed->components, parsed->className);
    }
    return handOn(served().winNt, path);
}

ObjectPtr bindLdap(const QString& path) {
    if (path.compare(QLatin1String("LDAP:"), Qt::CaseInsensitive) == 0) {
        std::vector<ObjectPtr> extra;
        for (const DomainPtr& d : served().domains)
            extra.push_back(std::make_shared<ldap::LdapDirObject>(
                std::make_shared<ldap::DirEntry>(d, d->baseDn())));
        return makeProviderObject(QStringLiteral("LDAP:"), served().ldap, std::move(extra));
    }
    if (std::optional<QString> dn = ldap::dnOfLdapPath(path)) {
        if (DomainPtr d = domainOfDn(*dn)) {
            auto entry = std::make_shared<ldap::DirEntry>(d, *dn);
            entry->objectClass();  // reads the entry: a path to nothing fails here
            return std::make_shared<ldap::LdapDirObject>(entry);
        }
    }
    return handOn(served().ldap, path);
}

}  // namespace

void installRealDomains(const std::vector<DomainSettings>& domains) {
    using Binder = ObjectPtr (*)(const QString&);
    // A controller that goes away must give an error, not end the program that loaded us.
    platform::ignoreBrokenPipes();
    Served& s = served();
    // Take over from whatever serves the namespaces now, unless that is already us.
    directory::ProviderBinder winNt = directory::registeredProvider(QStringLiteral("WinNT:"));
    // Our own binders are stored as plain Binder pointers, which is what this test recognizes. On
    // a second install it keeps the saved provider; saving bindWinNt itself would make handOn call
    // it without end.
    if (!winNt.target<Binder>()) s.winNt = winNt;
    directory::ProviderBinder ldapBinder = directory::registeredProvider(QStringLiteral("LDAP:"));
    if (!ldapBinder.target<Binder>()) s.ldap = ldapBinder;
    directory::QueryProviderFactory queries =
        directory::registeredQueryProvider(QStringLiteral("ADsDSOObject"));
    // The fallback is taken out of our earlier factory, so repeated installs do not stack one
    // factory on another.
    if (const RealQueries* ours = queries.target<RealQueries>())
        s.queries = ours->fallback;
    else
        s.queries = queries;
    s.domains.clear();
    for (const DomainSettings& d : domains)
        s.domains.push_back(std::make_shared<ldap::RealDomain>(d));
    directory::registerProvider(QStringLiteral("WinNT:"), Binder(bindWinNt));
    directory::registerProvider(QStringLiteral("LDAP:"), Binder(bindLdap));
    // Must follow the filling of s.domains and s.queries, as both are copied here.
    directory::registerQueryProvider(QStringLiteral("ADsDSOObject"),
                                     RealQueries{s.domains, s.queries});
    win32::setRealDomainControllers(controllerOf);
}

std::optional<QString> controllerOf(const QString& netbiosName) {
    DomainPtr d = domainOfNetbios(netbiosName);
    if (!d) return std::nullopt;
    return netapi::controllerName(d);
}

}  // namespace platform::realdomain

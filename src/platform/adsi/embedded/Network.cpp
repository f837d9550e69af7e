/*
 * Turns paths into stored rows and rows into directory objects, and rows back into WinNT paths.
 * The two bind methods answer the provider and schema paths first, then look up a row and wrap it
 * through winNtObject() or ldapObject(). All lookups share the store and a list of domains read
 * once, at construction. Hidden domains are left out of the lookups by name, while domain() still
 * finds them by id. The objects are made with shared_from_this(), so a Network has to be owned by
 * a shared_ptr before it binds anything.
 */
#include "platform/adsi/embedded/Network.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/WinNtPath.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/HiddenDomains.h"
#include "platform/adsi/embedded/LdapObject.h"
#include "platform/adsi/embedded/ProviderObject.h"
#include "platform/adsi/embedded/SchemaObjects.h"
#include "platform/adsi/embedded/WinNtObject.h"
#include "platform/adsi/embedded/WinNtResolver.h"

namespace platform::embedded {

using directory::DirError;
using directory::ObjectPtr;
namespace err = directory::err;

namespace {

bool isSchemaWord(const QString& s) {
    return s.compare(QLatin1String("Schema"), Qt::CaseInsensitive) == 0;
}

// Splits "server/DN" at the first unescaped "/"; the server is empty when there is none.
std::pair<QString, QString> splitServer(const QString& rest) {
    for (qsizetype i = 0; i < rest.size(); ++i) {
        // Together with the loop's own step this passes over the escaped character, so an escaped
        // "/" does not split.
        if (rest[i] == u'\\') {
            ++i;
            continue;
        }
        // A "=" ahead of any "/" means the DN has already begun: "CN=a/b,DC=x" is all DN, while
        // "dc1/CN=a,DC=x" gives the server "dc1".
        if (rest[i] == u'=') break;
        if (rest[i] == u'/') return {rest.left(i), rest.mid(i + 1)};
    }
    return {QString(), rest};
}

// Joins the values and ignores their types: "DC=corp,DC=example" gives "corp.example". A DN that
// does not parse gives an empty text.
QString dnsNameOf(const QString& dn) {
    std::optional<adsi::DistinguishedName> parsed = adsi::DistinguishedName::parse(dn);
    QStringList labels;
    if (parsed) {
        for (const adsi::Rdn& r : parsed->rdns()) labels.append(r.value);
    }
    return labels.join(u'.');
}

}  // namespace

Network::Network(std::shared_ptr<Store> store) : m_store(std::move(store)) {
    // Read through the member, as the parameter has been moved from. The list is not refreshed: a
    // domain added to the store later is unknown to this Network.
    m_domains = m_store->domains();
}

// The reference points into m_domains and is good for as long as the Network lives.
const DomainRow& Network::domain(int64_t id) const {
    for (const DomainRow& d : m_domains) {
        if (d.id == id) return d;
    }
    throw DirError(err::E_NO_SUCH_DOMAIN);
}

std::optional<DomainRow> Network::domainByName(const QString& name) const {
    for (const DomainRow& d : m_domains) {
        if (d.netbios.compare(name, Qt::CaseInsensitive) == 0 && !isHidden(d)) return d;
    }
    return std::nullopt;
}

bool Network::hides(int64_t domainId) const {
    for (const DomainRow& d : m_domains) {
        if (d.id == domainId) return isHidden(d);
    }
    // An unknown id counts as not hidden, where domain() would throw.
    return false;
}

std::optional<ObjectRow> Network::computerAnywhere(const QString& name) {
    return m_store->computerAnywhere(name,
                                     [this](const ObjectRow& row) { return !hides(row.domain); });
}

ObjectPtr Network::winNtObject(const ObjectRow& row) {
    return std::make_shared<WinNtObject>(shared_from_this(), row, false);
}

ObjectPtr Network::winNtObject(ObjectRow&& row) {
    return std::make_shared<WinNtObject>(shared_from_this(), std::move(row), false);
}

ObjectPtr Network::winNtObject(ObjectRow&& row, DeferredTexts&& texts) {
    return std::make_shared<WinNtObject>(shared_from_this(), std::move(row), std::move(texts));
}

ObjectPtr Network::ldapObject(const ObjectRow& row) {
    // The explicit copy selects the overload that takes over a row; passing row itself would call
    // this method again without end.
    return ldapObject(ObjectRow(row));
}

ObjectPtr Network::ldapObject(ObjectRow&& row) {
    if (row.scope != Scope::Directory || row.dn.isEmpty()) return nullptr;
    return std::make_shared<LdapObject>(shared_from_this(), std::move(row), false);
}

ObjectPtr Network::ldapObject(ObjectRow&& row, DeferredTexts&& texts) {
    // While the DN is still pending, texts has to say whether it is empty; otherwise the row does.
    // Both are asked before they are moved into the object.
    const bool noDn =
        texts.pending() & DeferredTexts::Dn ? texts.isEmpty(DeferredTexts::Dn) : row.dn.isEmpty();
    if (row.scope != Scope::Directory || noDn) return nullptr;
    return std::make_shared<LdapObject>(shared_from_this(), std::move(row), std::move(texts));
}

ObjectPtr Network::bindWinNt(const QString& path) {
    if (path.compare(QLatin1String("WinNT:"), Qt::CaseInsensitive) == 0)
        return winNtProvider(shared_from_this());
    std::optional<adsi::WinNtPath> parsed = adsi::WinNtPath::parse(path);
    if (!parsed) throw DirError(err::E_ADS_BAD_PATHNAME);
    const QStringList& parts = parsed->components;
    if (parts.size() >= 2 && isSchemaWord(parts[parts.size() - 2])) {
        QString container = QStringLiteral("WinNT://") + parts.mid(0, parts.size() - 1).join(u'/');
        return schemaElement(adsi::Namespace::WinNT, container, parts.last());
    }
    // At least two parts are needed, so a lone "Schema" goes to the resolver as an ordinary name.
    if (parts.size() >= 2 && isSchemaWord(parts.last()))
        return schemaContainer(adsi::Namespace::WinNT,
                               QStringLiteral("WinNT://") + parts.join(u'/'));
    WinNtResolver resolver(*this);
    return winNtObject(resolver.resolve(parts, parsed->className));
}

ObjectPtr Network::bindLdap(const QString& path) {
    if (path.compare(QLatin1String("LDAP:"), Qt::CaseInsensitive) == 0)
        return ldapProvider(shared_from_this());
    static const QString prefix = QStringLiteral("LDAP://");
    if (!path.startsWith(prefix, Qt::CaseInsensitive)) throw DirError(err::E_ADS_BAD_PATHNAME);
    auto [server, dnText] = splitServer(path.mid(prefix.size()));
    if (server.compare(QLatin1String("schema"), Qt::CaseInsensitive) == 0) {
        if (dnText.isEmpty()) return schemaContainer(adsi::Namespace::Ldap, prefix + server);
        return schemaElement(adsi::Namespace::Ldap, prefix + server, dnText);
    }
    if (dnText.compare(QLatin1String("schema"), Qt::CaseInsensitive) == 0 && server.isEmpty())
        return schemaContainer(adsi::Namespace::Ldap, QStringLiteral("LDAP://schema"));
    if (dnText.trimmed().isEmpty()) {
        // "LDAP://corp.example": the root of the domain of that DNS name.
        for (const DomainRow& d : m_domains) {
            if (d.isAd && !server.isEmpty() && !isHidden(d) &&
                dnsNameOf(d.dn).compare(server, Qt::CaseInsensitive) == 0)
                return ldapObject(*m_store->row(d.id));
        }
        throw DirError(err::E_ADS_BAD_PATHNAME);
    }
    std::optional<adsi::DistinguishedName> dn = adsi::DistinguishedName::parse(dnText);
    if (!dn || dn->isEmpty()) throw DirError(err::E_ADS_BAD_PATHNAME);
    // The key is case-folded, so a DN is found in whatever case it is written.
    std::optional<ObjectRow> row = m_store->byPathKey(dn->key());
    // An object of a hidden domain gets the same error as one that does not exist.
    if (!row || hides(row->domain)) throw DirError(err::E_DS_NO_SUCH_OBJECT);
    return ldapObject(*row);
}

QString Network::winNtPath(const ObjectRow& row) {
    const DomainRow& d = domain(row.domain);
    QString base = QStringLiteral("WinNT://") + d.netbios;
    // A domain's root row has the id of the domain itself.
    if (row.id == d.id) return base;
    if (row.scope == Scope::Directory) return base + u'/' + row.name;
    QStringList names;
    ObjectRow current = row;
    while (current.scope == Scope::Local) {
        names.prepend(current.name);
        std::optional<ObjectRow> parent = m_store->row(current.parent);
        if (!parent) break;
        current = *parent;
    }
    names.prepend(current.name);
    return base + u'/' + names.join(u'/');
}

std::optional<ObjectRow> Network::computerOf(const ObjectRow& row) {
    ObjectRow current = row;
    // A share takes two steps, over its file service to the computer. An object that is not
    // machine-local takes none, so a domain user ends at the class test with nullopt.
    while (current.scope == Scope::Local) {
        std::optional<ObjectRow> parent = m_store->row(current.parent);
        if (!parent) return std::nullopt;
        current = *parent;
    }
    if (current.cls != QLatin1String("computer")) return std::nullopt;
    return current;
}

std::optional<ObjectRow> Network::resolveAccount(const QString& path) {
    ObjectPtr object;
    try {
        if (path.startsWith(QLatin1String("LDAP:"), Qt::CaseInsensitive))
            object = bindLdap(path);
        else if (path.startsWith(QLatin1String("WinNT:"), Qt::CaseInsensitive))
            object = bindWinNt(path);
        else
            throw DirError(err::E_ADS_BAD_PATHNAME);
    } catch (const DirError& e) {
        // Only a malformed path is the caller's error; any other DirError from binding means that
        // no account was found.
        if (e.number() == err::E_ADS_BAD_PATHNAME) throw;
        return std::nullopt;
    }
    // bindLdap() may return nullptr, which the cast passes on as null, so one test covers that and
    // objects of other kinds.
    auto* stored = dynamic_cast<StoredObject*>(object.get());
    if (!stored) return std::nullopt;
    if (!isAccountClass(stored->row().cls)) return std::nullopt;
    return stored->row();
}

}  // namespace platform::embedded

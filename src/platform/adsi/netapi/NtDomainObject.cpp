#include "platform/adsi/netapi/NtDomainObject.h"

#include <algorithm>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/WinNtPath.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/ldap/AccountMethods.h"
#include "platform/adsi/netapi/ComputerData.h"
#include "platform/adsi/netapi/NtAccountObject.h"
#include "platform/adsi/netapi/NtFileShare.h"
#include "platform/adsi/netapi/NtListedUser.h"

namespace platform::netapi {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
using ldap::AccountKind;
namespace err = directory::err;

namespace {

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// An empty class accepts any kind of account, while an unknown one is an error rather than an
// empty result.
AccountKind kindOf(const QString& className) {
    const QString c = className.trimmed();
    if (named(c, "user")) return AccountKind::User;
    if (named(c, "group")) return AccountKind::Group;
    if (named(c, "computer")) return AccountKind::Computer;
    if (c.isEmpty()) return AccountKind::Any;
    throw DirError(err::E_ADS_BAD_PATHNAME);
}

// The classes a filter lets through, as one search filter.
QString listingFilter(const QStringList& classes) {
    // For "user" and "group" the two terms are joined as "(|(&...)(objectCategory=group))", while
    // a single class needs no "|" around it. Unknown classes are skipped without an error.
    QString any;
    int n = 0;
    for (const QString& c : classes) {
        const QString k = c.trimmed();
        if (named(k, "user"))
            any += QStringLiteral("(&(objectCategory=person)(objectClass=user))");
        else if (named(k, "group"))
            any += QStringLiteral("(objectCategory=group)");
        else if (named(k, "computer"))
            any += QStringLiteral("(objectCategory=computer)");
        else
            continue;
        ++n;
    }
    // No classes at all means no restriction, so the three kinds are listed.
    if (classes.isEmpty())
        return QStringLiteral(
            "(|(&(objectCategory=person)(objectClass=user))"
            "(objectCategory=group)(objectCategory=computer))");
    // Classes were given but none is known: the empty string tells NewEnum to list nothing, unlike
    // the empty list above.
    if (n == 0) return QString();
    return n == 1 ? any : QStringLiteral("(|") + any + u')';
}

class AccountEnumerator final : public directory::Enumerator {
  public:
    AccountEnumerator(ldap::DomainPtr domain, std::unique_ptr<ldap::SearchCursor> cursor)
        : m_domain(std::move(domain)), m_cursor(std::move(cursor)) {}
    ObjectPtr Next() override {
        ldap::LdapEntry e;
        // A null cursor stands for a listing without entries, and ends at once.
        if (!m_cursor || !m_cursor->next(e)) return nullptr;
        // Read before e is moved into the new entry on the next lines.
        const QString dn = e.dn();
        return std::make_shared<NtAccountObject>(
            std::make_shared<ldap::DirEntry>(m_domain, dn, std::move(e)));
    }

  private:
    // Keeps the domain, and with it the connection the cursor reads from, alive for as long as the
    // listing. Members are destroyed in reverse order, so the cursor goes before the domain.
    ldap::DomainPtr m_domain;
    std::unique_ptr<ldap::SearchCursor> m_cursor;
};

// Finds an existing account or throws, so callers need no null check. The trimmed name is checked
// before the server is asked, and a missing computer or account of any kind is reported with the
// user error.
std::shared_ptr<NtAccountObject> account(const ldap::DomainPtr& domain, const QString& name,
                                         AccountKind kind) {
    adsi::checkAccountName(name.trimmed());
    std::optional<QString> dn = domain->findAccount(name.trimmed(), kind);
    if (!dn) {
        throw DirError(kind == AccountKind::Group ? err::E_NERR_GROUP_NOT_FOUND
                                                  : err::E_NERR_USER_NOT_FOUND);
    }
    return std::make_shared<NtAccountObject>(std::make_shared<ldap::DirEntry>(domain, *dn));
}

}  // namespace

Variant NtDomainObject::Get(const QString& name) {
    // Both values come from the policy that the domain reads once, so later changes on the server
    // do not show in the same RealDomain.
    if (named(name, "MinPasswordLength")) return Variant(int32_t(m_domain->minPasswordLength()));
    // Days become seconds here: 42 days give 3628800, and 0, no limit, stays 0.
    if (named(name, "MaxPasswordAge"))
        return Variant(int32_t(m_domain->maxPasswordAgeDays() * 86400));
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

// The domain's properties are read-only through this object, and PutProperty ends here as well.
void NtDomainObject::Put(const QString&, const Variant&) {
    throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
}

Variant NtDomainObject::GetProperty(const QString& name) {
    if (std::optional<Variant> core = embedded::coreProperty(*this, name)) return *core;
    return Get(name);
}

void NtDomainObject::PutProperty(const QString& name, const Variant& value) {
    Put(name, value);
}

Variant NtDomainObject::Invoke(const QString&, const directory::VariantList&) {
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

std::unique_ptr<directory::Enumerator> NtDomainObject::NewEnum() {
    // Users alone come fastest from the account database, as names.
    if (m_filter.size() == 1 && named(m_filter.front().trimmed(), "user"))
        return listUsers(m_domain);
    const QString filter = listingFilter(m_filter);
    std::unique_ptr<ldap::SearchCursor> cursor;
    if (!filter.isEmpty())
        cursor = m_domain->connection().search(
            m_domain->baseDn(), ldap::SearchScope::Subtree, filter,
            // A listing needs names; the rest is read
            // when an account is looked at.
            {QStringLiteral("sAMAccountName"), QStringLiteral("objectClass")});
    // When the filter is empty the cursor is still null here, which the enumerator accepts.
    return std::make_unique<AccountEnumerator>(m_domain, std::move(cursor));
}

ObjectPtr NtDomainObject::GetObject(const QString& className, const QString& name) {
    return account(m_domain, name, kindOf(className));
}

ObjectPtr NtDomainObject::Create(const QString& className, const QString& name) {
    const AccountKind kind = kindOf(className);
    if (kind != AccountKind::User && kind != AccountKind::Group)
        throw DirError(err::E_ADS_SCHEMA_VIOLATION);
    const QString account = name.trimmed();
    adsi::checkAccountName(account);
    if (m_domain->findAccount(account, AccountKind::Any))
        throw DirError(kind == AccountKind::User ? err::E_NERR_USER_EXISTS
                                                 : err::E_NERR_GROUP_EXISTS);
    const adsi::DistinguishedName users =
        *adsi::DistinguishedName::parse(QStringLiteral("CN=Users,") + m_domain->baseDn());
    const QString dn =
        users.below(adsi::DistinguishedName({adsi::Rdn{QStringLiteral("CN"), account}})).toString();
    auto entry = ldap::DirEntry::created(
        m_domain, dn, kind == AccountKind::User ? QStringLiteral("user") : QStringLiteral("group"));
    entry->setAttribute(QStringLiteral("sAMAccountName"), Variant(account));
    // The logon name the domain's own tools give a new user, so that it signs in by it too.
    if (kind == AccountKind::User)
        entry->setAttribute(QStringLiteral("userPrincipalName"),
                            Variant(account + u'@' + m_domain->settings().dnsName));
    return std::make_shared<NtAccountObject>(entry, kind == AccountKind::User);
}

void NtDomainObject::Delete(const QString& className, const QString& name) {
    // Resolving the name first turns a missing account into a not-found error and gives the
    // distinguished name that the removal needs.
    auto target = account(m_domain, name, kindOf(className));
    m_domain->connection().remove(target->entry()->dn());
}

ObjectPtr NtDomainObject::MoveHere(const QString& sourcePath, const QString& newName) {
    std::optional<adsi::WinNtPath> source = adsi::WinNtPath::parse(sourcePath);
    // Only an account of this domain is renamed here.
    if (!source || source->components.size() != 2 ||
        !named(source->components.front(), m_domain->netbiosName().toLatin1().constData()))
        throw DirError(err::E_ADS_BAD_PATHNAME);
    const QString target = newName.trimmed();
    adsi::checkAccountName(target);
    // The source is resolved before the new name is looked up, so a missing source is reported
    // ahead of a name already taken.
    auto moved = account(m_domain, source->components.back(), kindOf(source->className));
    if (m_domain->findAccount(target, AccountKind::Any)) throw DirError(err::E_NERR_USER_EXISTS);
    // The logon name changes; the entry's name in the directory stays.
    moved->entry()->setAttribute(QStringLiteral("sAMAccountName"), Variant(target));
    // Saved at once, so a rename needs no SetInfo from the caller, unlike Create.
    moved->entry()->save();
    return moved;
}

namespace {

ServerRef serverRef(const ldap::DomainPtr& domain, const QString& computer) {
    return ServerRef{domain, computer, serverOf(domain, computer)};
}

bool isFileService(const QString& className, const QString& name) {
    return named(className.trimmed(), "FileService") ||
           (className.trimmed().isEmpty() && named(name.trimmed(), "LanmanServer"));
}

}  // namespace

ObjectPtr computerChild(const ldap::DomainPtr& domain, const QString& computer,
                        const QString& className, const QString& name) {
    const QString cls = className.trimmed();
    if (named(cls, "Service")) return openService(serverRef(domain, computer), name.trimmed());
    if (named(cls, "PrintQueue"))
        return openPrintQueue(serverRef(domain, computer), name.trimmed());
    if (isFileService(cls, name)) {
        if (!named(name.trimmed(), "LanmanServer")) throw DirError(err::E_SERVICE_DOES_NOT_EXIST);
        return std::make_shared<NtFileService>(serverRef(domain, computer));
    }
    // On a domain controller the computer's accounts are the domain's.
    return account(domain, name, kindOf(cls));
}

std::unique_ptr<directory::Enumerator> computerChildren(const ldap::DomainPtr& domain,
                                                        const QString& computer,
                                                        const QStringList& filter) {
    auto asks = [&](const char* cls) {
        return std::any_of(filter.begin(), filter.end(),
                           [&](const QString& c) { return named(c.trimmed(), cls); });
    };
    if (asks("Service")) return listServices(serverRef(domain, computer));
    if (asks("PrintQueue")) return listPrintQueues(serverRef(domain, computer));
    throw DirError(err::E_NOT_SUPPORTED,
                   QStringLiteral("The local accounts of the computer %1 cannot be read from here.")
                       .arg(computer));
}

ObjectPtr bindWinNt(const ldap::DomainPtr& domain, const QStringList& components,
                    const QString& className) {
    if (components.size() == 1) return std::make_shared<NtDomainObject>(domain);
    if (components.size() >= 3 && named(components[2], "LanmanServer")) {
        ServerRef server{domain, components[1], serverOf(domain, components[1])};
        auto service = std::make_shared<NtFileService>(server);
        if (components.size() == 3) return service;
        return service->GetObject(className, components[3]);
    }
    if (components.size() == 2) return account(domain, components[1], kindOf(className));
    if (components.size() == 3)
        return computerChild(domain, components[1], className, components[2]);
    throw DirError(err::E_ADS_BAD_PATHNAME);
}

}  // namespace platform::netapi

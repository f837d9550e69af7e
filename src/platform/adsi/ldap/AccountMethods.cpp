/*
 * Runs the password, membership and collection calls on a directory object by finding the entry
 * behind its view and working on that. invokeAccountMethod matches method names without regard to
 * case and returns nullopt when the object has no such method. A group change turns the given path
 * into a distinguished name, tests it against the current members and goes straight to the server,
 * with no save needed. Collections are subtree searches whose results are wrapped in the namespace
 * of the object that was asked.
 */
#include "platform/adsi/ldap/AccountMethods.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/WinNtPath.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/ldap/LdapDirObject.h"

namespace platform::ldap {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

void needArgs(const VariantList& args, qsizetype n) {
    if (args.size() != n) throw DirError(err::DISP_E_BADPARAMCOUNT);
}

View viewKind(const directory::IADs& object) {
    return object.ADsPath().startsWith(QLatin1String("WinNT:"), Qt::CaseInsensitive) ? View::WinNt
                                                                                     : View::Ldap;
}

// Both sides of a comparison must go through here, so that two spellings of one name can match; a
// name that does not parse is merely lowercased.
QString keyOf(const QString& dn) {
    std::optional<adsi::DistinguishedName> d = adsi::DistinguishedName::parse(dn);
    return d ? d->key() : dn.toLower();
}

class SearchViews final : public directory::Enumerator {
  public:
    SearchViews(DomainPtr domain, std::unique_ptr<SearchCursor> cursor, View view)
        : m_domain(std::move(domain)), m_cursor(std::move(cursor)), m_view(view) {}
    ObjectPtr Next() override {
        LdapEntry e;
        if (!m_cursor->next(e)) return nullptr;
        // Taken out before the call below, which moves e away: the order in which arguments are
        // evaluated is not fixed, so e.dn() must not be read there.
        const QString dn = e.dn();
        return viewOf(std::make_shared<DirEntry>(m_domain, dn, std::move(e)), m_view);
    }

  private:
    // Declared before the cursor so that the cursor is destroyed first, while the domain is still
    // held.
    DomainPtr m_domain;
    std::unique_ptr<SearchCursor> m_cursor;
    View m_view;
};

Variant collection(const EntryPtr& entry, const QString& parentPath, const QString& filter,
                   View view) {
    DomainPtr domain = entry->domain();
    // Captures its own copies, so the search does not depend on the entry living on; each call
    // starts a new search with a cursor of its own.
    auto source = [domain, filter, view]() -> std::unique_ptr<directory::Enumerator> {
        auto cursor = domain->connection().search(domain->baseDn(), SearchScope::Subtree, filter,
                                                  accountAttributes());
        return std::make_unique<SearchViews>(domain, std::move(cursor), view);
    };
    return Variant(ObjectPtr(std::make_shared<embedded::Collection>(parentPath, source)));
}

bool isGroup(const EntryPtr& entry) {
    return entry->objectClass() == QLatin1String("group");
}

bool isUser(const EntryPtr& entry) {
    return entry->objectClass() == QLatin1String("user");
}

bool holdsMember(const EntryPtr& group, const QString& dn) {
    // load asks the server even when the attribute was read before, so the test does not rest on
    // an older member list.
    group->load({QStringLiteral("member")});
    std::optional<Variant> members = group->attribute(QStringLiteral("member"));
    if (!members) return false;
    const QString key = keyOf(dn);
    for (const Variant& m : members->toList()) {
        if (keyOf(m.toText()) == key) return true;
    }
    return false;
}

}  // namespace

// An LDAP path is settled first and must lie in this domain. A WinNT path needs at least a domain
// and a name: with components CORP and jo, CORP must be this domain's NetBIOS name and jo is
// looked up as an account of any kind. Only the first and last components count.
QString memberDn(RealDomain& domain, const QString& path) {
    if (std::optional<QString> dn = dnOfLdapPath(path)) {
        if (domain.holds(*dn)) return *dn;
        throw DirError(err::E_ADS_BAD_PATHNAME);
    }
    std::optional<adsi::WinNtPath> nt = adsi::WinNtPath::parse(path);
    if (!nt || nt->components.size() < 2 ||
        nt->components.front().compare(domain.netbiosName(), Qt::CaseInsensitive) != 0)
        throw DirError(err::E_ADS_BAD_PATHNAME);
    std::optional<QString> dn = domain.findAccount(nt->components.back(), AccountKind::Any);
    if (!dn) throw DirError(err::E_NO_SUCH_MEMBER);
    return *dn;
}

std::optional<Variant> accountCollection(directory::IADs& object, const QString& name) {
    EntryPtr entry = entryOf(object);
    if (!entry || entry->isNew()) return std::nullopt;
    // Escaped because a name such as CN=Ops (East) holds parentheses, which would otherwise be
    // read as part of the filter's structure.
    const QString dn = escapeFilterValue(entry->dn());
    if (named(name, "Groups") && !isGroup(entry))
        return collection(entry, object.ADsPath(),
                          QStringLiteral("(&(objectCategory=group)(member=%1))").arg(dn),
                          viewKind(object));
    if (named(name, "Members") && isGroup(entry))
        return collection(entry, object.ADsPath(), QStringLiteral("(memberOf=%1)").arg(dn),
                          viewKind(object));
    return std::nullopt;
}

std::optional<Variant> invokeAccountMethod(directory::IADs& object, const QString& method,
                                           const VariantList& args) {
    EntryPtr entry = entryOf(object);
    if (!entry) return std::nullopt;
    if (named(method, "Groups") || named(method, "Members")) {
        needArgs(args, 0);
        return accountCollection(object, method);
    }
    // Handled before the isNew test below, since a new user may be given a password: the entry
    // keeps it until save.
    if (isUser(entry) && named(method, "SetPassword")) {
        needArgs(args, 1);
        entry->setPassword(args[0].toText());
        return Variant();
    }
    if (isUser(entry) && named(method, "ChangePassword")) {
        needArgs(args, 2);
        entry->changePassword(args[0].toText(), args[1].toText());
        return Variant();
    }
    if (!isGroup(entry) || entry->isNew()) return std::nullopt;
    RealDomain& domain = *entry->domain();
    if (named(method, "IsMember")) {
        needArgs(args, 1);
        return Variant(holdsMember(entry, memberDn(domain, args[0].toText())));
    }
    const bool add = named(method, "Add");
    if (add || named(method, "Remove")) {
        needArgs(args, 1);
        const QString dn = memberDn(domain, args[0].toText());
        // One comparison covers both refusals: adding (true) a member already held (true), and
        // removing (false) one not held (false). In the other two cases the change goes ahead.
        if (add == holdsMember(entry, dn))
            throw DirError(add ? err::E_MEMBER_IN_GROUP : err::E_MEMBER_NOT_IN_GROUP);
        domain.connection().modify(entry->dn(), {{add ? Modification::Add : Modification::Delete,
                                                  QStringLiteral("member"),
                                                  {dn.toUtf8()}}});
        // The change bypassed the entry's pending changes, so what it has read is dropped and the
        // next read shows the new membership.
        entry->refresh();
        return Variant();
    }
    return std::nullopt;
}

}  // namespace platform::ldap

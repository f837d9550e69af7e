/*
 * Presents a directory entry as a scriptable object with properties, methods and children.
 * Property access goes to the DirEntry it wraps, where changes wait until SetInfo() saves them,
 * while Delete() and MoveHere() act on the server at once. Names are looked up as LDAP attributes
 * and as members mapped onto attributes, and the order differs between Get() and Put(). Container
 * methods build the child's distinguished name from this entry's own and return a new object for
 * it; for an entry that is no container they fall back to IADs.
 */
#include "platform/adsi/ldap/LdapDirObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/ldap/AccountMethods.h"
#include "platform/adsi/ldap/AttributeSyntax.h"

namespace platform::ldap {

using adsi::DistinguishedName;
using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

// Throws on a malformed name, so callers can use the result without testing it.
DistinguishedName parsed(const QString& dn) {
    std::optional<DistinguishedName> d = DistinguishedName::parse(dn);
    if (!d) throw DirError(err::E_DS_INVALID_DN_SYNTAX);
    return *d;
}

// Accepts a single name part such as "CN=Ann" and reports a bad path otherwise, since the text
// comes from the caller and not from the directory.
adsi::Rdn relative(const QString& text) {
    std::optional<adsi::Rdn> rdn = DistinguishedName::parseRdn(text);
    if (!rdn) throw DirError(err::E_ADS_BAD_PATHNAME);
    return *rdn;
}

// The attributes only the directory itself maintains, and the naming attributes that only a
// rename changes.
bool serverMaintained(const QString& name) {
    static const QStringList names = {
        "distinguishedName", "memberOf", "objectGUID", "objectSid", "objectCategory",
        "ADsPath",           "name",     "cn",         "ou"};
    return names.contains(name, Qt::CaseInsensitive);
}

// For user and group the result is
// "(|(&(objectClass=user)(!(objectClass=computer)))(objectClass=group))". An empty list matches
// every class. Other class names are escaped, so that a bracket in one cannot change the filter's
// structure.
QString classFilter(const QStringList& classes) {
    if (classes.isEmpty()) return QStringLiteral("(objectClass=*)");
    QString f = QStringLiteral("(|");
    for (const QString& c : classes) {
        // A computer is also a user, which the filter must not hide or add.
        if (c.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0)
            f += QStringLiteral("(&(objectClass=user)(!(objectClass=computer)))");
        else
            f += QStringLiteral("(objectClass=%1)").arg(escapeFilterValue(c));
    }
    return f + u')';
}

// Wraps entries one by one as the search delivers them. m_domain is declared before m_cursor, so
// the cursor is destroyed first, while the domain pointer is still held.
class ChildEnumerator final : public directory::Enumerator {
  public:
    ChildEnumerator(DomainPtr domain, std::unique_ptr<SearchCursor> cursor)
        : m_domain(std::move(domain)), m_cursor(std::move(cursor)) {}
    ObjectPtr Next() override {
        LdapEntry e;
        if (!m_cursor->next(e)) return nullptr;
        // The name is taken out first, because e is moved into the new entry below.
        const QString dn = e.dn();
        return std::make_shared<LdapDirObject>(
            std::make_shared<DirEntry>(m_domain, dn, std::move(e)));
    }

  private:
    DomainPtr m_domain;
    std::unique_ptr<SearchCursor> m_cursor;
};

}  // namespace

QString ldapPath(const QString& dn) {
    return QStringLiteral("LDAP://") + dn;
}

// Returns the distinguished name in an LDAP path, or nullopt when the prefix is missing or the
// rest does not parse. A server name is dropped without being compared with this domain's, so
// callers that care must check the name itself, as MoveHere() does.
std::optional<QString> dnOfLdapPath(const QString& path) {
    if (!path.startsWith(QLatin1String("LDAP://"), Qt::CaseInsensitive)) return std::nullopt;
    QString rest = path.mid(7);
    // "LDAP://server/dn": a slash before the first '=' ends the server's name.
    const qsizetype slash = rest.indexOf(u'/');
    const qsizetype eq = rest.indexOf(u'=');
    // In "dc1/CN=Ann,DC=x" the slash at 3 comes before the '=' at 6, so "dc1/" is cut off. In
    // "CN=a/b,DC=x" the slash at 4 follows the '=' at 2 and belongs to the name.
    if (slash >= 0 && (eq < 0 || slash < eq)) rest = rest.mid(slash + 1);
    if (!DistinguishedName::parse(rest)) return std::nullopt;
    return rest;
}

QString LdapDirObject::Name() const {
    const DistinguishedName dn = parsed(m_entry->dn());
    return dn.isEmpty() ? QString() : dn.rdns().first().text();
}

QString LdapDirObject::Class() const {
    return m_entry->objectClass();
}

QString LdapDirObject::ADsPath() const {
    return ldapPath(m_entry->dn());
}

// The bytes as plain hex digits in the order they are held, without dashes or braces; empty when
// the entry has no objectGUID.
QString LdapDirObject::GUID() const {
    std::optional<Variant> guid = m_entry->attribute(QStringLiteral("objectGUID"));
    return guid ? QString::fromLatin1(guid->toBytes().toHex()) : QString();
}

QString LdapDirObject::Parent() const {
    return ldapPath(parsed(m_entry->dn()).parent().toString());
}

QString LdapDirObject::Schema() const {
    return QStringLiteral("LDAP://schema/") + Class();
}

const adsi::MemberMapping* LdapDirObject::member(const QString& name) const {
    const QString cls = Class();
    adsi::MemberSet set = adsi::MemberSet::User;
    if (cls == QLatin1String("group"))
        set = adsi::MemberSet::Group;
    else if (cls == QLatin1String("computer"))
        set = adsi::MemberSet::Computer;
    else if (cls != QLatin1String("user"))
        return nullptr;
    const adsi::MemberMapping* m = adsi::findMember(set, name);
    // A member named like its own attribute needs no mapping, so null sends Get() and Put() to the
    // plain attribute.
    if (m && name.compare(QLatin1String(m->attribute), Qt::CaseInsensitive) == 0) return nullptr;
    return m;
}

// The path and the distinguished name come from the entry's own name without asking for an
// attribute. After them a plain attribute wins over a mapped member of the same name.
Variant LdapDirObject::Get(const QString& name) {
    if (name.compare(QLatin1String("ADsPath"), Qt::CaseInsensitive) == 0) return ADsPath();
    if (name.compare(QLatin1String("distinguishedName"), Qt::CaseInsensitive) == 0)
        return m_entry->dn();
    if (std::optional<Variant> v = m_entry->attribute(name)) return *v;
    if (const adsi::MemberMapping* m = member(name)) return adsi::readMember(*m, *m_entry);
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

void LdapDirObject::Put(const QString& name, const Variant& value) {
    // Here the mapping comes first, so a mapped member is written through writeMember() before the
    // refusal below is considered. Either way the value waits in the entry until SetInfo().
    if (const adsi::MemberMapping* m = member(name)) return adsi::writeMember(*m, *m_entry, value);
    if (serverMaintained(name))
        throw DirError(err::E_DS_UNWILLING_TO_PERFORM,
                       QStringLiteral("The directory maintains %1 itself.").arg(name.left(80)));
    m_entry->setAttribute(name, value);
}

void LdapDirObject::SetInfo() {
    const QString cls = Class();
    const bool account = cls == QLatin1String("user") || cls == QLatin1String("group") ||
                         cls == QLatin1String("computer");
    // A new account without a sAMAccountName gets one made from its common name. An existing entry
    // is left alone, and so are containers, which have no account name.
    if (m_entry->isNew() && account && !m_entry->attribute(QStringLiteral("sAMAccountName"))) {
        const QString cn = parsed(m_entry->dn()).rdns().first().value;
        const bool computer = cls == QLatin1String("computer");
        // A computer's limit is 15 because the '$' is added afterwards; users and groups get 20.
        QString sam = adsi::accountNameFrom(cn, computer ? 15 : 20);
        m_entry->setAttribute(QStringLiteral("sAMAccountName"), computer ? sam + u'$' : sam);
    }
    m_entry->save();
}

Variant LdapDirObject::GetProperty(const QString& name) {
    // Core properties come first, then account collections, and what neither knows goes to Get(),
    // which throws when nothing matches.
    if (std::optional<Variant> core = embedded::coreProperty(*this, name)) return *core;
    if (std::optional<Variant> v = accountCollection(*this, name)) return *v;
    return Get(name);
}

void LdapDirObject::PutProperty(const QString& name, const Variant& value) {
    if (embedded::isCoreProperty(name)) throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
    Put(name, value);
}

Variant LdapDirObject::Invoke(const QString& method, const VariantList& args) {
    // An empty result means the method is unknown for this object, and that alone becomes the
    // unknown-name error.
    if (std::optional<Variant> result = invokeAccountMethod(*this, method, args)) return *result;
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

std::unique_ptr<directory::Enumerator> LdapDirObject::NewEnum() {
    if (!IsContainer()) return IADs::NewEnum();
    const DomainPtr& domain = m_entry->domain();
    // The search brings the account attributes along with the children, so that views of them can
    // start from what is already held. An empty m_filter lists children of every class.
    auto cursor = domain->connection().search(m_entry->dn(), SearchScope::OneLevel,
                                              classFilter(m_filter), accountAttributes());
    return std::make_unique<ChildEnumerator>(domain, std::move(cursor));
}

// The relative name may have several parts, so "CN=Ann,OU=Sales" reaches an entry two levels down.
// An empty name is refused, as it would stand for this container itself.
QString LdapDirObject::childDn(const QString& relativeName) const {
    std::optional<DistinguishedName> rel = DistinguishedName::parse(relativeName.trimmed());
    if (!rel || rel->isEmpty()) throw DirError(err::E_ADS_BAD_PATHNAME);
    return parsed(m_entry->dn()).below(*rel).toString();
}

ObjectPtr LdapDirObject::GetObject(const QString& className, const QString& name) {
    if (!IsContainer()) return IADs::GetObject(className, name);
    auto entry = std::make_shared<DirEntry>(m_entry->domain(), childDn(name));
    const QString cls = entry->objectClass();  // reads the entry: fails when there is none
    // The class is compared with the most specific one, so asking for "user" does not find a
    // computer. A mismatch is reported like a missing entry.
    if (!className.trimmed().isEmpty() &&
        cls.compare(className.trimmed(), Qt::CaseInsensitive) != 0)
        throw DirError(err::E_DS_NO_SUCH_OBJECT);
    return std::make_shared<LdapDirObject>(entry);
}

ObjectPtr LdapDirObject::Create(const QString& className, const QString& name) {
    if (!IsContainer()) return IADs::Create(className, name);
    static const QStringList creatable = {"user", "group", "computer", "container",
                                          "organizationalUnit"};
    // The class is matched without regard to case but passed on in the list's spelling, since
    // member() and SetInfo() compare it exactly: "USER" becomes "user".
    const qsizetype at = creatable.indexOf(className.trimmed(), Qt::CaseInsensitive);
    if (at < 0)
        throw DirError(err::E_ADS_SCHEMA_VIOLATION,
                       QStringLiteral("Objects of class \"%1\" cannot be created here.")
                           .arg(className.left(80)));
    const adsi::Rdn rdn = relative(name.trimmed());
    adsi::checkCommonName(rdn.value);
    // Nothing is sent yet; the entry comes into being with the first SetInfo().
    auto entry = DirEntry::created(m_entry->domain(),
                                   parsed(m_entry->dn()).below(DistinguishedName({rdn})).toString(),
                                   creatable[at]);
    return std::make_shared<LdapDirObject>(entry);
}

void LdapDirObject::Delete(const QString& className, const QString& name) {
    if (!IsContainer()) return IADs::Delete(className, name);
    // GetObject() reads the entry first, so a missing entry or a different class throws before
    // anything is removed. The cast below relies on its returning an LdapDirObject for a
    // container.
    ObjectPtr target = GetObject(className, name);
    m_entry->domain()->connection().remove(static_cast<LdapDirObject&>(*target).entry()->dn());
}

ObjectPtr LdapDirObject::MoveHere(const QString& sourcePath, const QString& newName) {
    if (!IsContainer()) return IADs::MoveHere(sourcePath, newName);
    std::optional<QString> source = dnOfLdapPath(sourcePath);
    const DomainPtr& domain = m_entry->domain();
    // Only an entry of this domain moves here: a path elsewhere is refused, never followed.
    if (!source || !domain->holds(*source)) throw DirError(err::E_ADS_BAD_PATHNAME);
    const DistinguishedName oldDn = parsed(*source);
    const adsi::Rdn rdn =
        newName.trimmed().isEmpty() ? oldDn.rdns().first() : relative(newName.trimmed());
    adsi::checkCommonName(rdn.value);
    // Within the same container no new parent is passed, which makes the request a plain rename.
    const bool sameParent = oldDn.parent().key() == parsed(m_entry->dn()).key();
    domain->connection().rename(*source, rdn.text(), sameParent ? QString() : m_entry->dn());
    // The result is a new object under the new name with nothing read yet. Objects already open
    // for the old name are not updated here and keep it.
    const QString moved = parsed(m_entry->dn()).below(DistinguishedName({rdn})).toString();
    return std::make_shared<LdapDirObject>(std::make_shared<DirEntry>(domain, moved));
}

}  // namespace platform::ldap

/*
 * Shows stored directory rows as LDAP objects and carries out what is asked of them: reading and
 * writing attributes, listing and finding children, and creating, deleting, moving and renaming.
 * Reads go through ldapAttribute first and fall back to the mapped automation members; writes try
 * the mapped members first. Create only prepares a row in memory, and insertNew later checks it
 * against the store and inserts it. Path keys built from distinguished names are how objects are
 * found and how collisions are detected, so a row's dn and pathKey must change together.
 */
#include "platform/adsi/embedded/LdapObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/embedded/AccountActions.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/AccountDefaults.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/SimpleObject.h"

namespace platform::embedded {

using adsi::DistinguishedName;
using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

// Compares exactly, so key must be a class key in lower case, as rows store it.
bool is(const QString& key, const char* cls) {
    return key == QLatin1String(cls);
}

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The attributes only the directory itself maintains.
bool isDerived(const QString& name) {
    static const QStringList derived = {QStringLiteral("distinguishedName"),
                                        QStringLiteral("memberOf"),
                                        QStringLiteral("member"),
                                        QStringLiteral("objectGUID"),
                                        QStringLiteral("objectClass"),
                                        QStringLiteral("objectCategory"),
                                        QStringLiteral("ADsPath")};
    return derived.contains(name, Qt::CaseInsensitive);
}

QString namingAttribute(const QString& cls) {
    if (is(cls, "organizationalunit")) return QStringLiteral("OU");
    if (is(cls, "domaindns")) return QStringLiteral("DC");
    return QStringLiteral("CN");
}

DistinguishedName parsedDn(const QString& dn) {
    std::optional<DistinguishedName> parsed = DistinguishedName::parse(dn);
    if (!parsed) throw DirError(err::E_DS_INVALID_DN_SYNTAX);
    return *parsed;
}

// Refuses an empty name as well as a malformed one, so callers may take the first component of the
// result without a check.
DistinguishedName relativeName(const QString& text) {
    std::optional<DistinguishedName> parsed = DistinguishedName::parse(text);
    if (!parsed || parsed->isEmpty()) throw DirError(err::E_ADS_BAD_PATHNAME);
    return *parsed;
}

// The attribute type must suit the class, in any case of letters: "ou=Sales" fits an
// organizational unit, while "CN=Sales" is a naming violation for it.
void checkNaming(const QString& cls, const adsi::Rdn& rdn) {
    if (rdn.type.compare(namingAttribute(cls), Qt::CaseInsensitive) != 0)
        throw DirError(err::E_DS_NAMING_VIOLATION);
    adsi::checkCommonName(rdn.value);
}

const QStringList& creatableClasses() {
    static const QStringList classes = {QStringLiteral("user"), QStringLiteral("group"),
                                        QStringLiteral("computer"), QStringLiteral("container"),
                                        QStringLiteral("organizationalunit")};
    return classes;
}

}  // namespace

std::optional<Variant> ldapAttribute(StoredObject& object, const QString& name) {
    // Names that start with $ are reported as absent, even if the object stores such an attribute.
    // Derived values are tried before the stored ones, so a stored copy cannot hide them.
    if (name.startsWith(u'$')) return std::nullopt;
    if (named(name, "distinguishedName")) return Variant(object.row().dn);
    if (named(name, "ADsPath")) return Variant(QStringLiteral("LDAP://") + object.row().dn);
    if (std::optional<Variant> v = membershipAttribute(object, name)) return v;
    if (std::optional<Variant> v = object.attributes().find(name)) return *v;
    return std::nullopt;
}

QString LdapObject::className(const QString& key) {
    static const QStringList names = {QStringLiteral("user"),
                                      QStringLiteral("group"),
                                      QStringLiteral("computer"),
                                      QStringLiteral("container"),
                                      QStringLiteral("organizationalUnit"),
                                      QStringLiteral("builtinDomain"),
                                      QStringLiteral("domainDNS")};
    // Stored class keys are in lower case: an exact match with a name in lower case comes
    // first, without the slower comparison that ignores case.
    static const QStringList lowered = [] {
        QStringList keys;
        for (const QString& n : names) keys.append(n.toLower());
        return keys;
    }();
    // The index found in one list is used in the other, so both must keep the same order:
    // "organizationalunit" matches at index 4 and gives "organizationalUnit".
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        if (lowered[i] == key) return names[i];
    }
    for (const QString& n : names) {
        if (n.compare(key, Qt::CaseInsensitive) == 0) return n;
    }
    // A class that is not listed keeps its key as its name.
    return key;
}

QString LdapObject::Name() const {
    return rowWith(DeferredTexts::Rdn).rdn;
}

QString LdapObject::Class() const {
    // The class needs none of the deferred texts, hence the 0.
    return className(rowWith(0).cls);
}

QString LdapObject::ADsPath() const {
    // While the distinguished name is still pending, the path is put together from the deferred
    // text without going through row().
    if (deferred().pending() & DeferredTexts::Dn)
        return deferred().prefixed("LDAP://", DeferredTexts::Dn);
    return QStringLiteral("LDAP://") + row().dn;
}

QString LdapObject::Parent() const {
    return QStringLiteral("LDAP://") + parsedDn(row().dn).parent().toString();
}

QString LdapObject::Schema() const {
    return QStringLiteral("LDAP://schema/") + Class();
}

const adsi::MemberMapping* LdapObject::member(const QString& name) const {
    const adsi::MemberMapping* m = classMember(name);
    // A member that is also the attribute's own name is the attribute.
    if (m && name.compare(QLatin1String(m->attribute), Qt::CaseInsensitive) == 0) return nullptr;
    return m;
}

Variant LdapObject::Get(const QString& name) {
    if (std::optional<Variant> v = ldapAttribute(*this, name)) return *v;
    if (const adsi::MemberMapping* m = member(name)) return adsi::readMember(*m, *this);
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

void LdapObject::Put(const QString& name, const Variant& value) {
    // A mapped member takes precedence over an attribute here, the reverse of Get. member() gives
    // nullptr when both share a name, so such a write goes on to the checks below.
    if (const adsi::MemberMapping* m = member(name)) {
        adsi::writeMember(*m, *this, value);
        return;
    }
    // The naming attribute and "name" repeat the first component of the distinguished name.
    // MoveHere rewrites them along with the path; a plain write would make them disagree with it.
    if (isDerived(name) || named(name, namingAttribute(row().cls).toLatin1().constData()) ||
        named(name, "name"))
        throw DirError(err::E_DS_UNWILLING_TO_PERFORM,
                       QStringLiteral("The directory maintains %1 itself.").arg(name));
    setAttribute(name, value);
}

Variant LdapObject::GetProperty(const QString& name) {
    if (std::optional<Variant> core = coreProperty(*this, name)) return *core;
    // These two are methods without arguments that callers may also read like properties.
    if (named(name, "Members") || named(name, "Groups")) return Invoke(name, {});
    return Get(name);
}

Variant LdapObject::Invoke(const QString& method, const VariantList& args) {
    if (auto result = invokeAccountMethod(*this, adsi::Namespace::Ldap, method, args))
        return *result;
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

std::unique_ptr<directory::Enumerator> LdapObject::NewEnum() {
    // An object not yet saved is no container, so this and the other container methods leave it to
    // the base class.
    if (!IsContainer()) return IADs::NewEnum();
    QStringList classes = filterKeys();
    // The callback holds its own shared pointer, so the network outlives this object for as long
    // as the enumerator is in use.
    std::shared_ptr<Network> n = netPtr();
    auto cursor = n->store().children(row().id, Scope::Directory, classes);
    // What an LDAP listing's readers ask for of each object is its path and class, or its
    // relative name.
    return makeRowEnumerator(
        n, std::move(cursor),
        [n](ObjectRow&& r, DeferredTexts&& texts) {
            return n->ldapObject(std::move(r), std::move(texts));
        },
        DeferredTexts::kAll);
}

// The relative name may have several components: "CN=Ann,OU=Sales" asked of DC=corp finds
// CN=Ann,OU=Sales,DC=corp, two levels down. A blank class accepts any object; a class that differs
// gives the same error as a missing object.
ObjectRow LdapObject::childByRelativeName(const QString& cls, const QString& relative) {
    DistinguishedName dn = parsedDn(row().dn).below(relativeName(relative));
    std::optional<ObjectRow> found = net().store().byPathKey(dn.key());
    if (!found || (!cls.trimmed().isEmpty() && found->cls != cls.trimmed().toLower()))
        throw DirError(err::E_DS_NO_SUCH_OBJECT);
    return *found;
}

ObjectPtr LdapObject::GetObject(const QString& cls, const QString& name) {
    if (!IsContainer()) return IADs::GetObject(cls, name);
    return net().ldapObject(childByRelativeName(cls, name));
}

ObjectPtr LdapObject::Create(const QString& cls, const QString& name) {
    if (!IsContainer()) return IADs::Create(cls, name);
    QString key = cls.trimmed().toLower();
    if (!creatableClasses().contains(key))
        throw DirError(
            err::E_ADS_SCHEMA_VIOLATION,
            QStringLiteral("Objects of class \"%1\" cannot be created here.").arg(cls.left(80)));
    std::optional<adsi::Rdn> rdn = DistinguishedName::parseRdn(name);
    if (!rdn) throw DirError(err::E_ADS_BAD_PATHNAME);
    checkNaming(key, *rdn);
    // The row is filled in memory only. For an account, the name set here is provisional:
    // insertNew replaces it with the one derived from sAMAccountName.
    ObjectRow r;
    r.parent = row().id;
    r.domain = row().domain;
    r.scope = Scope::Directory;
    r.cls = key;
    r.rdn = rdn->text();
    r.name = rdn->value;
    DistinguishedName dn = parsedDn(row().dn).below(DistinguishedName({*rdn}));
    r.dn = dn.toString();
    adsi::checkDnLength(r.dn, rdn->value);
    r.pathKey = dn.key();
    r.category = categoryOf(key);
    return std::make_shared<LdapObject>(netPtr(), r, true);
}

void LdapObject::insertNew(Attributes& attrs) {
    Store& store = net().store();
    ObjectRow& r = mutableRow();
    // Create does not look at the store, so this is where a path already taken by another object
    // is found.
    if (store.byPathKey(r.pathKey)) throw DirError(err::E_ADS_OBJECT_EXISTS);
    const bool account = isAccountClass(r.cls);
    QString cn = parsedDn(r.dn).rdns().first().value;
    if (account) {
        // A caller's own sAMAccountName wins; otherwise one is made from the common name. The
        // row's name is then derived from the result, so that the rival check below compares the
        // name that will be stored.
        QString sam = attrs.text(QStringLiteral("sAMAccountName"));
        if (sam.isEmpty())
            sam = samAccountName(r.cls, adsi::accountNameFrom(cn, is(r.cls, "computer") ? 15 : 20));
        r.name = accountNameFromSam(r.cls, sam);
        adsi::checkAccountName(r.name);
        if (store.account(r.domain, rivalClasses(r.cls), r.name))
            throw DirError(err::E_ADS_OBJECT_EXISTS);
        attrs.set(QStringLiteral("sAMAccountName"), Variant(sam));
        // Accounts made through LDAP start disabled until they get a password.
        if (is(r.cls, "user") && !attrs.has(QStringLiteral("userAccountControl")))
            attrs.set(QStringLiteral("userAccountControl"),
                      Variant(adsi::uf::NormalAccount | adsi::uf::AccountDisable |
                              adsi::uf::PasswordNotRequired));
    }
    // Runs after the account attributes are settled, since it is given the final row name and the
    // attributes chosen above.
    fillDefaults(attrs, {r.cls, r.name, cn, net().domain(r.domain).dn, false});
    markSaved(store.insert(r, attrs.toJson()));
}

void LdapObject::Delete(const QString& cls, const QString& name) {
    if (!IsContainer()) return IADs::Delete(cls, name);
    ObjectRow target = childByRelativeName(cls, name);
    Store& store = net().store();
    Transaction t(store.db());
    // Only a leaf can be deleted. The test shares the transaction with the removal, so the two act
    // on the same state of the store.
    if (store.hasChildren(target.id, Scope::Directory)) throw DirError(err::E_DS_CANT_ON_NON_LEAF);
    store.remove(target.id);
    t.commit();
}

ObjectPtr LdapObject::MoveHere(const QString& sourcePath, const QString& newName) {
    if (!IsContainer()) return IADs::MoveHere(sourcePath, newName);
    if (!sourcePath.startsWith(QLatin1String("LDAP://"), Qt::CaseInsensitive))
        throw DirError(err::E_ADS_BAD_PATHNAME);
    ObjectPtr source = net().bindLdap(sourcePath);
    auto* stored = dynamic_cast<StoredObject*>(source.get());
    // An object without a parent has nowhere to be moved from, and a move stays within one domain.
    if (!stored || stored->row().parent == 0 || stored->row().domain != row().domain)
        throw DirError(err::E_DS_UNWILLING_TO_PERFORM);
    ObjectRow moved = stored->row();
    DistinguishedName oldDn = parsedDn(moved.dn);
    // A blank new name keeps the old first component: CN=Ann,OU=A,DC=corp moved to OU=B,DC=corp
    // becomes CN=Ann,OU=B,DC=corp. With a new name, a move to the present parent is a plain
    // rename.
    DistinguishedName relative = newName.trimmed().isEmpty()
                                     ? DistinguishedName({oldDn.rdns().first()})
                                     : relativeName(newName);
    checkNaming(moved.cls, relative.rdns().first());
    DistinguishedName newDn = parsedDn(row().dn).below(relative);
    adsi::checkDnLength(newDn.toString(), relative.rdns().first().value);
    Store& store = net().store();
    Transaction t(store.db());
    // The parent is looked up by path instead of taking this object, because a new name of several
    // components places the object further down.
    std::optional<ObjectRow> parent = store.byPathKey(newDn.parent().key());
    if (!parent) throw DirError(err::E_DS_NO_SUCH_OBJECT);
    // Relies on a key beginning with the keys of the objects above it, so one test covers both the
    // object itself and its descendants. Without it a subtree could become its own ancestor.
    if (parent->pathKey.startsWith(moved.pathKey))
        throw DirError(err::E_DS_UNWILLING_TO_PERFORM,
                       QStringLiteral("An object cannot be moved below itself."));
    std::optional<ObjectRow> occupant = store.byPathKey(newDn.key());
    // The object itself may hold the key already, when the move leaves its path key as it was.
    if (occupant && occupant->id != moved.id) throw DirError(err::E_ADS_OBJECT_EXISTS);
    const adsi::Rdn& first = newDn.rdns().first();
    // The old path key goes along as the last argument, because moved still describes the object
    // before the move.
    store.move(moved, parent->id, first.text(), newDn.toString(), newDn.key(), moved.pathKey);
    Attributes attrs = Attributes::fromJson(store.attributes(moved.id));
    // Brings the stored attributes into line with the new first component, in the same transaction
    // as the move.
    attrs.set(namingAttribute(moved.cls).toLower(), Variant(first.value));
    attrs.set(QStringLiteral("name"), Variant(first.value));
    store.setAttributes(moved.id, attrs.toJson());
    t.commit();
    // Read again from the store, since moved still has the old path and parent.
    return net().ldapObject(*store.row(moved.id));
}

}  // namespace platform::embedded

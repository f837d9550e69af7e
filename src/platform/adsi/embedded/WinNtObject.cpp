/*
 * Shows the rows of the network as WinNT objects: a domain with its accounts directly below it,
 * and computers and file services with their local children. A read tries the core properties,
 * then the collections, then Get, which looks at live service status, typed members, stored
 * attributes and computed values in that order. Create only prepares a row in memory; the
 * inherited SetInfo later calls insertNew to check the name against the store and write it. Delete
 * and MoveHere work on stored objects and commit at once, without a SetInfo.
 */
#include "platform/adsi/embedded/WinNtObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/WinNtPath.h"
#include "platform/adsi/embedded/AccountActions.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/AccountDefaults.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/embedded/LocalActions.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/ServiceControl.h"
#include "platform/adsi/embedded/ShareRules.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/embedded/WinNtResolver.h"

namespace platform::embedded {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

// Class keys are compared exactly, because rows hold them in lower case and Create lowers what the
// caller gives. Names from callers go through named(), which ignores case.
bool is(const QString& key, const char* cls) {
    return key == QLatin1String(cls);
}

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

[[noreturn]] void notFound() {
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

// The error for creating an account whose name the existing object already has.
[[noreturn]] void exists(const ObjectRow& existing) {
    // The class of the object found decides, not that of the one being created: a group whose name
    // a user already has fails with E_NERR_USER_EXISTS.
    if (is(existing.cls, "user")) throw DirError(err::E_NERR_USER_EXISTS);
    if (is(existing.cls, "group")) throw DirError(err::E_NERR_GROUP_EXISTS);
    if (is(existing.cls, "fileshare")) throw DirError(err::E_NERR_DUPLICATE_SHARE);
    throw DirError(err::E_ADS_OBJECT_EXISTS);
}

}  // namespace

QString WinNtObject::className(const QString& key) {
    if (is(key, "domaindns")) return QStringLiteral("Domain");
    QString name = adsi::winNtClassName(key);
    return name.isEmpty() ? key : name;
}

QString WinNtObject::Name() const {
    const ObjectRow& r = rowWith(DeferredTexts::Name);
    // A row without a parent is the domain itself, here and throughout this class; it goes by its
    // NetBIOS name.
    if (r.parent == 0) return net().domain(r.domain).netbios;
    return r.name;
}

QString WinNtObject::Class() const {
    // Asks for no deferred text, as the parent and the class are always decoded; listing classes
    // therefore costs no decoding.
    const ObjectRow& r = rowWith(0);
    return className(r.parent == 0 ? QStringLiteral("domain") : r.cls);
}

QString WinNtObject::ADsPath() const {
    return net().winNtPath(row());
}

QString WinNtObject::Parent() const {
    if (row().parent == 0) return QStringLiteral("WinNT:");
    // The WinNT view of a domain is flat: an account stored under cn=users still has the domain as
    // its parent. Only local objects show the parent of their row.
    if (row().scope == Scope::Directory)
        return QStringLiteral("WinNT://") + net().domain(row().domain).netbios;
    std::optional<ObjectRow> parent = net().store().row(row().parent);
    return parent ? net().winNtPath(*parent) : QString();
}

QString WinNtObject::Schema() const {
    return QStringLiteral("WinNT://") + net().domain(row().domain).netbios +
           QStringLiteral("/Schema/") + Class();
}

// Get asks here last, so a stored value of the same name wins: a share that has its own
// MaxUserCount never reaches the -1 below.
std::optional<Variant> WinNtObject::computed(const QString& name) {
    const QString& cls = row().cls;
    if (row().parent == 0) {
        const DomainRow& d = net().domain(row().domain);
        if (named(name, "MinPasswordLength")) return Variant(int32_t(d.minPasswordLength));
        // The domain keeps days and the property is in seconds: 42 days are reported as 3628800.
        if (named(name, "MaxPasswordAge")) return Variant(int32_t(d.maxPasswordAgeDays * 86400));
        return std::nullopt;
    }
    if (isAccountClass(cls)) {
        // Only accounts of an Active Directory domain have a dn (see insertNew); for others the
        // name goes on to membershipAttribute, which has the last word for accounts.
        if (named(name, "distinguishedName") && !row().dn.isEmpty()) return Variant(row().dn);
        return membershipAttribute(*this, name);
    }
    if (named(name, "HostComputer") && (is(cls, "service") || is(cls, "fileservice") ||
                                        is(cls, "fileshare") || is(cls, "printqueue"))) {
        std::optional<ObjectRow> computer = net().computerOf(row());
        if (computer) return Variant(net().winNtPath(*computer));
    }
    if (is(cls, "fileshare")) {
        if (named(name, "CurrentUserCount")) return Variant(int32_t(0));
        if (named(name, "MaxUserCount")) return Variant(int32_t(-1));
        // A share without a remark has an empty one, as a server reports it.
        if (named(name, "Description")) return Variant(QString());
    }
    if (is(cls, "printjob") && named(name, "HostPrintQueue")) {
        std::optional<ObjectRow> queue = net().store().row(row().parent);
        if (queue) return Variant(net().winNtPath(*queue));
    }
    return std::nullopt;
}

Variant WinNtObject::Get(const QString& name) {
    // The store's own notes are reported as not found, so a caller does not learn that they exist.
    if (name.startsWith(u'$')) notFound();
    // Stands before every source of a value, so a denied name is refused whether it would be live,
    // mapped, stored or computed.
    checkReadable(name);
    if (std::optional<Variant> status = serviceStatus(*this, name)) return *status;
    // Typed members come before raw attributes, in the same order as in Put, so a name is read
    // back through the mapping that wrote it.
    if (const adsi::MemberMapping* m = classMember(name)) return adsi::readMember(*m, *this);
    if (std::optional<Variant> v = attributes().find(name)) return *v;
    if (std::optional<Variant> v = computed(name)) return *v;
    notFound();
}

void WinNtObject::Put(const QString& name, const Variant& value) {
    if (const adsi::MemberMapping* m = classMember(name)) {
        adsi::writeMember(*m, *this, value);
        return;
    }
    setAttribute(name, value);
}

Variant WinNtObject::GetProperty(const QString& name) {
    if (std::optional<Variant> core = coreProperty(*this, name)) return *core;
    static const char* collections[] = {"Members", "Groups", "Sessions", "Resources", "PrintJobs"};
    for (const char* c : collections) {
        // These are methods without arguments that scripts also read as properties. On an object
        // that has no such method the error is therefore the DISP_E_UNKNOWNNAME of Invoke, not the
        // not-found error of Get.
        if (named(name, c)) return Invoke(name, {});
    }
    return Get(name);
}

Variant WinNtObject::Invoke(const QString& method, const VariantList& args) {
    // An empty result means the method is not one of that group, and the next group is asked; a
    // method that returns nothing must still give a value here.
    if (auto result = invokeAccountMethod(*this, adsi::Namespace::WinNT, method, args))
        return *result;
    if (auto result = invokeLocalMethod(*this, method, args)) return *result;
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

// For a share the check sees the cache with its pending changes; if it throws, they stay pending
// and can be corrected.
void WinNtObject::SetInfo() {
    // A new share is checked as it is inserted; a changed one here, before anything is written.
    if (!isNew() && is(row().cls, "fileshare")) checkShareValues(attributes());
    StoredObject::SetInfo();
}

bool WinNtObject::IsContainer() const {
    const QString& cls = row().cls;
    // A created computer becomes a container only once it is saved, since its children need the id
    // of its row as their parent.
    return !isNew() && (row().parent == 0 || is(cls, "computer") || is(cls, "fileservice"));
}

std::unique_ptr<directory::Enumerator> WinNtObject::NewEnum() {
    if (!IsContainer()) return IADs::NewEnum();
    QStringList classes = WinNtResolver::childClasses(row());
    QStringList wanted = filterKeys();
    if (!wanted.isEmpty()) {
        // A file service is a service too.
        if (wanted.contains(QStringLiteral("service")))
            wanted.append(QStringLiteral("fileservice"));
        QStringList kept;
        for (const QString& c : classes) {
            if (wanted.contains(c)) kept.append(c);
        }
        // When the filter leaves none of the classes found here, "-" is asked for, a key no class
        // uses. The listing then comes out empty, and the store is never handed an empty class
        // list.
        classes = kept.isEmpty() ? QStringList{QStringLiteral("-")} : kept;
    }
    // The enumerator holds its own share of the network, so a listing can go on after the object
    // it came from is gone.
    std::shared_ptr<Network> n = netPtr();
    // Accounts are sought by domain, not by parent, because in an Active Directory domain their
    // rows lie in containers below the domain row.
    auto cursor = row().parent == 0 ? n->store().accounts(row().domain, classes)
                                    : n->store().children(row().id, Scope::Local, classes);
    // What a WinNT listing's readers ask for of each object is its name and class.
    return makeRowEnumerator(
        n, std::move(cursor),
        [n](ObjectRow&& r, DeferredTexts&& texts) {
            return n->winNtObject(std::move(r), std::move(texts));
        },
        DeferredTexts::Rdn | DeferredTexts::Dn | DeferredTexts::PathKey | DeferredTexts::Guid);
}

ObjectPtr WinNtObject::GetObject(const QString& className, const QString& name) {
    if (!IsContainer()) return IADs::GetObject(className, name);
    WinNtResolver resolver(net());
    return net().winNtObject(resolver.child(row(), className, name));
}

// Checks the class and the form of the name, and stores nothing. Whether the name is free is
// decided in insertNew, as it may be taken between Create and SetInfo.
ObjectPtr WinNtObject::Create(const QString& cls, const QString& name) {
    if (!IsContainer()) return IADs::Create(cls, name);
    QString key = cls.trimmed().toLower();
    // IsContainer lets three kinds of object through, so the last case is the file service.
    QStringList allowed =
        row().parent == 0           ? QStringList{QStringLiteral("user"), QStringLiteral("group"),
                                        QStringLiteral("computer")}
        : is(row().cls, "computer") ? QStringList{QStringLiteral("user"), QStringLiteral("group")}
                                    : QStringList{QStringLiteral("fileshare")};
    if (!allowed.contains(key))
        throw DirError(
            err::E_ADS_SCHEMA_VIOLATION,
            QStringLiteral("Objects of class \"%1\" cannot be created here.").arg(cls.left(80)));
    if (is(key, "fileshare"))
        adsi::checkShareName(name);
    else
        adsi::checkAccountName(name);
    ObjectRow r;
    r.parent = row().id;
    r.domain = row().domain;
    r.scope = row().parent == 0 ? Scope::Directory : Scope::Local;
    r.cls = key;
    r.name = name;
    // In a domain "Anna" gets the rdn "CN=Anna", with special characters escaped; on a computer
    // the rdn is the plain name.
    r.rdn = r.scope == Scope::Directory ? QStringLiteral("CN=") + adsi::escapeRdnValue(name) : name;
    return std::make_shared<WinNtObject>(netPtr(), r, true);
}

// Runs inside the transaction of SetInfo, so a throw at any step leaves no row behind. What is
// added to attrs is stored and also becomes the object's cache.
void WinNtObject::insertNew(Attributes& attrs) {
    Store& store = net().store();
    ObjectRow& r = mutableRow();
    const DomainRow& d = net().domain(r.domain);
    NewAccount account{r.cls, r.name, QString(), QString(), r.scope == Scope::Local};
    if (r.scope == Scope::Directory) {
        // Looks through the whole domain, not one container, since account names in the WinNT view
        // have no container to tell them apart.
        if (auto existing = store.account(r.domain, rivalClasses(r.cls), r.name)) exists(*existing);
        account.cn = r.name;
        if (d.isAd) {
            QString home =
                is(r.cls, "computer") ? QStringLiteral("cn=computers") : QStringLiteral("cn=users");
            std::optional<ObjectRow> parent = store.child(d.id, Scope::Directory, home);
            // If the usual container is missing, the account goes directly under the domain row.
            // This replaces the parent that Create had set.
            ObjectRow container = parent ? *parent : *store.row(d.id);
            r.parent = container.id;
            // For Anna in the Users container of DC=corp,DC=example this gives
            // CN=Anna,CN=Users,DC=corp,DC=example. The key parsed from it is what the lookup by
            // path below compares.
            r.dn = r.rdn + u',' + container.dn;
            adsi::checkDnLength(r.dn, r.name);
            std::optional<adsi::DistinguishedName> dn = adsi::DistinguishedName::parse(r.dn);
            if (!dn) throw DirError(err::E_INVALID_NAME);
            r.pathKey = dn->key();
            r.category = categoryOf(r.cls);
            // The search above covered rival classes only; an object of another class can still
            // have this very path.
            if (store.byPathKey(r.pathKey)) throw DirError(err::E_ADS_OBJECT_EXISTS);
            account.domainDn = d.dn;
        }
    } else {
        for (const QString& cls : rivalClasses(r.cls)) {
            if (auto existing = store.child(r.parent, Scope::Local, foldKey(r.name), cls))
                exists(*existing);
        }
        if (is(r.cls, "fileshare")) {
            checkNewShare(store, *store.row(r.parent), attrs);
            // Stored only when the caller set no limit; -1 is also what computed() reports for a
            // share that has none.
            if (!attrs.has(QStringLiteral("MaxUserCount")))
                attrs.set(QStringLiteral("MaxUserCount"), Variant(int32_t(-1)));
        }
    }
    if (!is(r.cls, "fileshare")) fillDefaults(attrs, account);
    // Reading the row back gives this object its id, which SetInfo needs for saving a new
    // password.
    markSaved(store.insert(r, attrs.toJson()));
}

void WinNtObject::Delete(const QString& cls, const QString& name) {
    if (!IsContainer()) return IADs::Delete(cls, name);
    WinNtResolver resolver(net());
    ObjectRow target = resolver.child(row(), cls, name);
    // Accounts and shares can be deleted here; other things the resolver finds, such as services
    // or print queues, are refused before anything is written.
    if (!isAccountClass(target.cls) && !is(target.cls, "fileshare"))
        throw DirError(err::E_NOT_SUPPORTED);
    Store& store = net().store();
    Transaction t(store.db());
    store.remove(target.id);
    t.commit();
}

// Renames an object within this container and commits at once. A file service is left to the base
// class, so shares are not renamed here.
ObjectPtr WinNtObject::MoveHere(const QString& sourcePath, const QString& newName) {
    if (!IsContainer() || is(row().cls, "fileservice")) return IADs::MoveHere(sourcePath, newName);
    ObjectPtr source = net().bindWinNt(sourcePath);
    auto* stored = dynamic_cast<StoredObject*>(source.get());
    const bool domainLevel = row().parent == 0;
    // Refuses a domain as the source. A domain then takes only its own directory accounts, and a
    // computer only its direct local children.
    if (!stored || stored->row().parent == 0 ||
        (domainLevel ? (stored->row().scope != Scope::Directory ||
                        stored->row().domain != row().domain || !isAccountClass(stored->row().cls))
                     : (stored->row().scope != Scope::Local || stored->row().parent != row().id)))
        throw DirError(err::E_ADS_BAD_PARAMETER,
                       QStringLiteral("Objects are renamed within their own container here."));
    ObjectRow moved = stored->row();
    // Without a new name, or with the same one, nothing is written. "anna" to "Anna" counts as a
    // change, and the id comparison below keeps the account from being its own rival.
    if (newName.isEmpty() || newName == moved.name) return net().winNtObject(moved);
    adsi::checkAccountName(newName);
    Store& store = net().store();
    Transaction t(store.db());
    std::optional<ObjectRow> rival;
    for (const QString& cls : rivalClasses(moved.cls)) {
        rival = domainLevel ? store.account(row().domain, {cls}, newName)
                            : store.child(row().id, Scope::Local, foldKey(newName), cls);
        if (rival && rival->id != moved.id) exists(*rival);
    }
    store.rename(moved.id, newName);
    // An account with a dn keeps it: renaming CN=Anna,... to "Ann" here changes its WinNT name,
    // not its place in the directory. Without a dn the rdn follows the new name.
    if (moved.dn.isEmpty()) {
        QString rdn = domainLevel ? QStringLiteral("CN=") + adsi::escapeRdnValue(newName) : newName;
        store.setRdn(moved.id, rdn);
    }
    Attributes attrs = Attributes::fromJson(store.attributes(moved.id));
    // Keeps sAMAccountName in step with the new name, the reverse of what followAccountName does
    // on a save; an object that has none is not given one.
    if (attrs.has(QStringLiteral("sAMAccountName")))
        attrs.set(QStringLiteral("sAMAccountName"), Variant(samAccountName(moved.cls, newName)));
    store.setAttributes(moved.id, attrs.toJson());
    t.commit();
    return net().winNtObject(*store.row(moved.id));
}

}  // namespace platform::embedded

/*
 * Keeps one stored object's row and a cache of its attributes, and writes the cached changes back.
 * Attributes are loaded the first time they are needed; setAttribute puts a value into the cache
 * and into a separate set of pending changes, and only SetInfo carries them to the store. For a
 * created object SetInfo calls the derived view's insertNew and then saves the kept password; for
 * a stored one it merges the pending changes into what the store holds at that moment. A changed
 * sAMAccountName renames the account in the same transaction.
 */
#include "platform/adsi/embedded/StoredObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/embedded/AccountActions.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/AccountDefaults.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/embedded/Network.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

// All limits are inclusive: a text of 1024 passes and one of 1025 fails. Text is measured by
// QString::size, in UTF-16 units, so a character outside the basic plane counts as two.
constexpr qsizetype kMaxText = 1024;
constexpr qsizetype kMaxValues = 5000;
constexpr qsizetype kMaxBytes = 65536;
constexpr qsizetype kMaxAttributeName = 64;

void checkValue(const QString& name, const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Text:
            if (v.toText().size() > kMaxText)
                throw DirError(err::E_DS_CONSTRAINT_VIOLATION,
                               QStringLiteral("The value of %1 is too long.").arg(name));
            break;
        case Variant::Kind::Bytes:
            if (v.toBytes().size() > kMaxBytes) throw DirError(err::E_DS_CONSTRAINT_VIOLATION);
            break;
        case Variant::Kind::List: {
            const directory::VariantList list = v.toList();
            if (list.size() > kMaxValues) throw DirError(err::E_DS_CONSTRAINT_VIOLATION);
            // Each entry is held to the limits of its own kind, so a single over-long text in a
            // list refuses the whole value, and a list inside a list is checked the same way.
            for (const Variant& e : list) checkValue(name, e);
            break;
        }
        case Variant::Kind::Object:
            throw DirError(err::E_ADS_CANT_CONVERT_DATATYPE);
        default:
            break;
    }
}

bool validAttributeName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxAttributeName || !name[0].isLetter()) return false;
    for (QChar c : name) {
        // The first-letter test alone would let "é1" through, since isLetter knows all of Unicode;
        // this loop refuses it. It also refuses "$", which keeps callers from writing the store's
        // own notes through setAttribute.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-') return false;
    }
    return true;
}

// Attributes that would hold a password: the store keeps passwords only as hashes, set
// through SetPassword, so these are never written as values.
bool isSecretAttribute(const QString& name) {
    static const QStringList secret = {QStringLiteral("userPassword"),
                                       QStringLiteral("unicodePwd"),
                                       QStringLiteral("password"),
                                       QStringLiteral("dBCSPwd"),
                                       QStringLiteral("ntPwdHistory"),
                                       QStringLiteral("lmPwdHistory"),
                                       QStringLiteral("supplementalCredentials")};
    return secret.contains(name, Qt::CaseInsensitive);
}

}  // namespace

// setAttribute has already checked the values it took; SetInfo runs this over the whole set, so
// that values which were in the store before are held to the limits too.
void checkAttributeLimits(const Attributes& attrs) {
    attrs.forEach([](const QString& name, const Variant& value) {
        // The store's own notes are not the object's values and have no limits.
        if (!name.startsWith(u'$')) checkValue(name, value);
    });
}

StoredObject::StoredObject(std::shared_ptr<Network> net, ObjectRow row, bool isNew)
    : m_net(std::move(net)), m_row(std::move(row)), m_new(isNew) {
    // A new object has no stored attributes, so it starts with an empty cache; otherwise
    // attributes() would look in the store for a row that does not exist yet.
    if (m_new) m_attrs = Attributes();
}

StoredObject::StoredObject(std::shared_ptr<Network> net, ObjectRow row, DeferredTexts deferred)
    : m_net(std::move(net)), m_row(std::move(row)), m_deferred(std::move(deferred)), m_new(false) {}

QString StoredObject::GUID() const {
    return rowWith(DeferredTexts::Guid).guid;
}

const Attributes& StoredObject::attributes() const {
    if (!m_attrs) m_attrs = Attributes::fromJson(m_net->store().attributes(row().id));
    return *m_attrs;
}

// With nothing cached there is nothing to update: the next attributes() reads the stored value.
// The value stays out of m_changes, so SetInfo does not write it a second time.
void StoredObject::cacheStored(const QString& name, const Variant& value) {
    if (m_attrs) m_attrs->set(name, value);
}

// Pending changes are dropped along with the old cache. An object not yet saved has nothing to
// reload and is refused.
void StoredObject::GetInfo() {
    if (m_new) throw DirError(err::E_ADS_OBJECT_UNBOUND);
    m_attrs = Attributes::fromJson(m_net->store().attributes(row().id));
    m_changes = Attributes();
}

void StoredObject::SetInfo() {
    Store& store = m_net->store();
    if (m_new) {
        // insertNew adds defaults to this copy, and the cache takes them over only after the
        // commit. If the save throws, the cache still holds just what the caller put, and the
        // object still counts as new.
        Attributes attrs = attributes();
        checkAttributeLimits(attrs);
        Transaction t(store.db());
        insertNew(attrs);
        // Comes after insertNew, which gives the row its id, and before the commit, so an account
        // is not created without the password it was meant to have.
        if (m_newPassword) saveNewPassword(*this, *m_newPassword);
        t.commit();
        m_newPassword.reset();
        m_new = false;
        m_attrs = attrs;
        m_changes = Attributes();
        return;
    }
    if (m_changes.isEmpty()) return;
    Transaction t(store.db());
    // Read again instead of writing the cache, which may be old. If another object has saved a new
    // description since this one loaded, and only the title was changed here, the new description
    // survives.
    Attributes current = Attributes::fromJson(store.attributes(row().id));
    current.merge(m_changes);
    checkAttributeLimits(current);
    if (m_changes.has(QStringLiteral("sAMAccountName"))) followAccountName(current);
    // Searches select on the category column: it follows a changed objectCategory.
    const QString category = categoryKey(current);
    if (row().scope == Scope::Directory && category != row().category)
        store.setCategory(row().id, category);
    store.setAttributes(row().id, current.toJson());
    t.commit();
    // The rename and the new category went to the store alone, so the row is read back to show
    // them here.
    if (std::optional<ObjectRow> saved = store.row(row().id)) mutableRow() = *saved;
    m_attrs = current;
    m_changes = Attributes();
}

void StoredObject::followAccountName(const Attributes& attrs) {
    // The WinNT name of a directory account is its sAMAccountName: a new one renames it.
    if (!isAccountClass(row().cls)) return;
    QString name = accountNameFromSam(row().cls, attrs.text(QStringLiteral("sAMAccountName")));
    if (name == row().name) return;
    adsi::checkAccountName(name);
    Store& store = m_net->store();
    std::optional<ObjectRow> rival =
        row().scope == Scope::Directory
            ? store.account(row().domain, rivalClasses(row().cls), name)
            : store.child(row().parent, Scope::Local, foldKey(name), row().cls);
    // Changing "anna" to "Anna" gets past the exact comparison above, and the lookup may then find
    // the account itself; comparing ids lets that through.
    if (rival && rival->id != row().id) throw DirError(err::E_ADS_OBJECT_EXISTS);
    store.rename(row().id, name);
    // A local account's rdn is its plain name, as WinNtObject::Create sets it, so both change
    // together. A directory account keeps its rdn, and with it its place in the tree.
    if (row().scope == Scope::Local) store.setRdn(row().id, name);
}

void StoredObject::markSaved(int64_t id) {
    std::optional<ObjectRow> saved = m_net->store().row(id);
    // mutableRow decodes the deferred texts first; otherwise a later rowWith could decode old
    // texts over the row just read.
    if (saved) mutableRow() = *saved;
}

Variant StoredObject::GetProperty(const QString& name) {
    if (std::optional<Variant> core = coreProperty(*this, name)) return *core;
    return Get(name);
}

void StoredObject::PutProperty(const QString& name, const Variant& value) {
    if (isCoreProperty(name)) throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
    Put(name, value);
}

// A null result tells the caller to treat the name as a plain attribute, as for every class but
// these three.
const adsi::MemberMapping* StoredObject::classMember(const QString& name) const {
    const QString& cls = row().cls;
    if (cls == QLatin1String("user")) return adsi::findMember(adsi::MemberSet::User, name);
    if (cls == QLatin1String("group")) return adsi::findMember(adsi::MemberSet::Group, name);
    if (cls == QLatin1String("computer")) return adsi::findMember(adsi::MemberSet::Computer, name);
    return nullptr;
}

// Without a "$denied" note everything is readable; with one, the names it lists are refused in any
// letter case.
void StoredObject::checkReadable(const QString& name) const {
    std::optional<Variant> denied = attributes().find(QStringLiteral("$denied"));
    if (!denied) return;
    for (const Variant& v : denied->toList()) {
        if (v.toText().compare(name, Qt::CaseInsensitive) == 0) throw DirError(err::E_ACCESSDENIED);
    }
}

std::optional<Variant> StoredObject::attribute(const QString& name) const {
    std::optional<Variant> v = attributes().find(name);
    if (!v) return std::nullopt;
    return *v;
}

// Every check comes before the cache is touched, so a refused value leaves both the cache and the
// pending changes as they were.
void StoredObject::setAttribute(const QString& name, const Variant& value) {
    if (!validAttributeName(name))
        throw DirError(err::E_ADS_PROPERTY_INVALID,
                       QStringLiteral("\"%1\" is not a property name.").arg(name.left(80)));
    if (isSecretAttribute(name))
        throw DirError(err::E_DS_UNWILLING_TO_PERFORM,
                       QStringLiteral("A password is set with SetPassword, not as a property."));
    checkValue(name, value);
    // A lock-out can be cleared through the raw attributes too, but never set.
    Variant stored = value;
    if (name.compare(QLatin1String("lockoutTime"), Qt::CaseInsensitive) == 0 && value.isNumeric() &&
        value.toInt64() != 0)
        throw DirError(err::E_INVALID_PARAMETER,
                       QStringLiteral("An account can be unlocked, but not locked."));
    // The lock-out flag is taken out without an error, so a caller can write back the flags it
    // read. With the flag at 0x10, 0x210 is kept as 0x200.
    if (name.compare(QLatin1String("userAccountControl"), Qt::CaseInsensitive) == 0 &&
        value.isNumeric())
        stored = Variant(value.toInt32() & ~adsi::uf::Lockout);
    // Called only to load the cache: m_attrs may still be empty here, and the next line
    // dereferences it.
    attributes();
    m_attrs->set(name, stored);
    if (stored.isEmpty())
        m_changes.remove(name);
    else
        m_changes.set(name, stored);
}

// A local account follows the "$minPwdLength" note of its computer, and 0 applies when the
// computer or the note is missing; a directory account follows its domain.
int StoredObject::minPasswordLength() const {
    if (row().scope == Scope::Local) {
        std::optional<ObjectRow> computer = m_net->computerOf(row());
        if (!computer) return 0;
        Attributes attrs = Attributes::fromJson(m_net->store().attributes(computer->id));
        return static_cast<int>(attrs.integer(QStringLiteral("$minPwdLength"), 0));
    }
    return m_net->domain(row().domain).minPasswordLength;
}

int StoredObject::maxPasswordAgeDays() const {
    if (row().scope == Scope::Local) return 0;
    return m_net->domain(row().domain).maxPasswordAgeDays;
}

}  // namespace platform::embedded

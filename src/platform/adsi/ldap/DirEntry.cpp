/*
 * Holds one entry of a real domain as a cache of attributes read so far plus the changes not yet
 * saved. attribute answers from a pending change first, then from the cache, and otherwise has
 * load ask the server; m_asked records what was requested, so that an attribute the entry lacks is
 * not requested again. Changes gather in m_changes until save sends them and empties the cache. A
 * password for an existing entry goes out at once instead, without waiting for save.
 */
#include "platform/adsi/ldap/DirEntry.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/ldap/AttributeSyntax.h"
#include "platform/adsi/ldap/ChangePasswordRight.h"

namespace platform::ldap {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

// Counters the server keeps itself; it resets them when the lock-out time is cleared.
bool serverKept(const QString& key) {
    return key == QLatin1String("badpwdcount") || key == QLatin1String("memberof");
}

QByteArray passwordValue(const QString& password) {
    // Active Directory takes unicodePwd as the password in double quotes, in UTF-16. For "ab" that
    // is 4 characters with the quotes, so 8 bytes.
    const QString quoted = u'"' + password + u'"';
    QByteArray utf16(reinterpret_cast<const char*>(quoted.utf16()), quoted.size() * 2);
    return utf16;  // Qt holds UTF-16 in host order, little-endian on the machines we build for
}

}  // namespace

// The set that attribute loads in one read as soon as one of its names is missing from the cache.
// A name left out here still works but costs a read of its own.
const QStringList& accountAttributes() {
    static const QStringList names = {"objectClass",
                                      "objectGUID",
                                      "name",
                                      "cn",
                                      "sAMAccountName",
                                      "description",
                                      "displayName",
                                      "userAccountControl",
                                      "accountExpires",
                                      "pwdLastSet",
                                      "lockoutTime",
                                      "badPwdCount",
                                      "badPasswordTime",
                                      "lastLogon",
                                      "lastLogoff",
                                      "logonHours",
                                      "scriptPath",
                                      "homeDirectory",
                                      "homeDrive",
                                      "profilePath",
                                      "primaryGroupID",
                                      "maxStorage",
                                      "userParameters",
                                      "groupType",
                                      "physicalDeliveryOfficeName",
                                      "givenName",
                                      "sn",
                                      "mail",
                                      "title",
                                      "telephoneNumber",
                                      "department",
                                      "memberOf"};
    return names;
}

DirEntry::DirEntry(DomainPtr domain, QString dn, bool isNew)
    : m_domain(std::move(domain)), m_dn(std::move(dn)), m_new(isNew) {}

DirEntry::DirEntry(DomainPtr domain, QString dn, LdapEntry entry)
    : m_domain(std::move(domain)), m_dn(std::move(dn)), m_entry(std::move(entry)) {
    // What a search already returned counts as asked for; other attributes are read from the
    // server when first needed.
    for (const LdapAttribute& a : m_entry.attributes()) m_asked.insert(a.name.toLower());
}

// Nothing reaches the server until save. Until then m_newClass stands in for the objectClass
// values, and load does nothing.
std::shared_ptr<DirEntry> DirEntry::created(DomainPtr domain, QString dn, QString objectClass) {
    std::shared_ptr<DirEntry> e(new DirEntry(std::move(domain), std::move(dn), true));
    e->m_newClass = std::move(objectClass);
    return e;
}

QString DirEntry::objectClass() const {
    if (m_new) return m_newClass;
    if (!m_asked.contains(QStringLiteral("objectclass"))) load({QStringLiteral("objectClass")});
    const LdapAttribute* classes = m_entry.find(QStringLiteral("objectClass"));
    if (!classes) return QStringLiteral("top");
    // The order decides, since an entry carries its whole class chain: a computer in Active
    // Directory also has the value user, and testing user first would report it as one.
    static const char* const known[] = {"computer",           "user",          "group",
                                        "organizationalUnit", "builtinDomain", "domainDNS",
                                        "container"};
    for (const char* k : known) {
        for (const QByteArray& v : classes->values) {
            if (QString::fromUtf8(v).compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(k);
        }
    }
    return QString::fromUtf8(classes->values.back());
}

void DirEntry::load(const QStringList& names) const {
    if (m_new) return;
    std::optional<LdapEntry> read = m_domain->connection().read(m_dn, names);
    // A missing entry is an error, whereas a missing attribute below is only recorded as asked
    // for.
    if (!read) throw DirError(err::E_DS_NO_SUCH_OBJECT);
    for (const QString& n : names) {
        m_asked.insert(n.toLower());
        if (const LdapAttribute* a = read->find(n))
            m_entry.add(a->name, a->values);
        else
            m_entry.add(n, {});
    }
}

// Drops what was read, including the cached answer about the access list, so that the next access
// asks the server again. Unsaved changes stay; save clears them itself.
void DirEntry::refresh() {
    m_entry = LdapEntry(m_dn);
    m_asked.clear();
    m_cannotChange.reset();
}

std::optional<Variant> DirEntry::attribute(const QString& name) const {
    const QString key = name.toLower();
    auto changed = m_changes.find(key);
    if (changed != m_changes.end()) {
        // A pending change hides the server's value, and a pending empty or null value reads as no
        // attribute at all.
        const Variant& v = changed->second.second;
        if (v.isEmpty() || v.isNull()) return std::nullopt;
        return v;
    }
    if (!m_asked.contains(key)) {
        // One read brings the attributes an account view needs together.
        QStringList names = accountAttributes();
        if (!names.contains(name, Qt::CaseInsensitive)) names = {name};
        load(names);
    }
    const LdapAttribute* a = m_entry.find(name);
    if (!a) return std::nullopt;
    Variant v = toVariant(*a);
    // The flag a user sees is the one the access list holds.
    if (key == QLatin1String("useraccountcontrol") && v.isNumeric() && !m_new &&
        objectClass() == QLatin1String("user") && cannotChangePassword())
        v = Variant(int32_t(v.toInt32() | adsi::uf::PasswordCantChange));
    return v;
}

bool DirEntry::cannotChangePassword() const {
    // Read once and kept until refresh or setCannotChangePassword replaces the answer.
    if (!m_cannotChange)
        m_cannotChange = deniesChangePassword(m_domain->connection().readAccessList(m_dn));
    return *m_cannotChange;
}

void DirEntry::setCannotChangePassword(bool denied) {
    // Without a difference nothing is written, so saving flags that merely repeat the present
    // state leaves the security descriptor alone.
    if (cannotChangePassword() == denied) return;
    std::optional<QByteArray> sd =
        withChangePasswordDenied(m_domain->connection().readAccessList(m_dn), denied);
    if (!sd)
        throw DirError(err::E_INVALID_DATA,
                       QStringLiteral("The account's security descriptor could not be read."));
    m_domain->connection().writeAccessList(m_dn, *sd, &m_pin);
    m_cannotChange = denied;
}

void DirEntry::setAttribute(const QString& name, const Variant& value) {
    const QString key = name.toLower();
    // Silently ignored instead of refused, so a caller that writes back all the properties of an
    // account does not fail over these two.
    if (serverKept(key)) return;
    // The server sets the time of the last password change itself: it takes 0 (must change
    // at next logon) or -1 (now).
    if (key == QLatin1String("pwdlastset") && value.isNumeric() && value.toInt64() != 0) {
        // A nonzero time such as 132000000000000000 is stored as -1, while 0 passes through
        // unchanged below.
        m_changes[key] = {name, Variant(int64_t(-1))};
        return;
    }
    // The lower-case key makes "Description" and "description" one change. The later value wins,
    // and its spelling is the one sent.
    m_changes[key] = {name, value};
}

void DirEntry::save() {
    if (m_new) {
        std::vector<Modification> attrs;
        attrs.push_back({Modification::Add, QStringLiteral("objectClass"), {m_newClass.toUtf8()}});
        for (const auto& [key, change] : m_changes) {
            QList<QByteArray> values = toValues(change.second);
            // An LDAP add may not contain an attribute without values, so empty changes are left
            // out.
            if (!values.isEmpty()) attrs.push_back({Modification::Add, change.first, values});
        }
        if (m_newPassword) {
            // Checked before the add is sent: over a plain connection the save fails with no
            // account created, not with one that lacks its password.
            requireEncrypted();
            attrs.push_back(
                {Modification::Add, QStringLiteral("unicodePwd"), {passwordValue(*m_newPassword)}});
        }
        m_domain->connection().add(m_dn, attrs, &m_pin);
        // Only after the add has succeeded. If it throws, the entry is still new, with its changes
        // and password in place, and save can be called again.
        m_new = false;
        m_newPassword.reset();
    } else {
        auto uac = m_changes.find(QStringLiteral("useraccountcontrol"));
        if (uac != m_changes.end() && uac->second.second.isNumeric() &&
            objectClass() == QLatin1String("user")) {
            // The server ignores this bit; the access list carries it.
            const int32_t flags = uac->second.second.toInt32();
            // The access list is a write of its own and goes out before the modify. The bit is
            // then taken out of the pending flags, leaving the others as they were set.
            setCannotChangePassword(flags & adsi::uf::PasswordCantChange);
            uac->second.second = Variant(int32_t(flags & ~adsi::uf::PasswordCantChange));
        }
        std::vector<Modification> mods;
        for (const auto& [key, change] : m_changes) {
            QList<QByteArray> values = toValues(change.second);
            // Removing a value the entry does not hold would fail the whole modify.
            if (values.isEmpty() && !attribute(change.first)) continue;
            mods.push_back({Modification::Replace, change.first, values});
        }
        m_domain->connection().modify(m_dn, mods, &m_pin);
    }
    m_changes.clear();
    // The server may have altered or added values while saving, so the cache is emptied and later
    // reads show what it actually holds.
    refresh();
}

void DirEntry::requireEncrypted() const {
    if (!m_domain->connection().encrypted())
        throw DirError(err::E_DS_STRONG_AUTH_REQUIRED,
                       QStringLiteral("Passwords are only sent over an encrypted connection; "
                                      "use ldaps or StartTLS for this domain."));
}

void DirEntry::setPassword(const QString& password) {
    if (m_new) {
        // There is no account to set it on yet, so it is kept for the add in save.
        m_newPassword = password;
        return;
    }
    requireEncrypted();
    // Replacing the value is the administrative reset, which does not need the old password;
    // changePassword is the form that does. Pending changes are not sent along.
    m_domain->connection().modify(
        m_dn, {{Modification::Replace, QStringLiteral("unicodePwd"), {passwordValue(password)}}},
        &m_pin);
    refresh();
}

void DirEntry::changePassword(const QString& oldPassword, const QString& newPassword) {
    // An entry not yet saved has no old password on the server to check against.
    if (m_new) throw DirError(err::E_ADS_OBJECT_UNBOUND);
    requireEncrypted();
    // Deleting the old value and adding the new one is the change a user may make with
    // only their old password; the server checks the old one.
    m_domain->connection().modify(
        m_dn,
        {{Modification::Delete, QStringLiteral("unicodePwd"), {passwordValue(oldPassword)}},
         {Modification::Add, QStringLiteral("unicodePwd"), {passwordValue(newPassword)}}},
        &m_pin);
    refresh();
}

}  // namespace platform::ldap

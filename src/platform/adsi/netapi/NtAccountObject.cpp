#include "platform/adsi/netapi/NtAccountObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/ldap/AccountMethods.h"
#include "platform/adsi/ldap/LdapConnection.h"
#include "platform/adsi/netapi/NtDomainObject.h"

namespace platform::netapi {

using directory::DirError;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

QString winNtAccountPath(const QString& domain, const QString& name) {
    return QStringLiteral("WinNT://") + domain + u'/' + name;
}

QString NtAccountObject::Name() const {
    std::optional<Variant> sam = m_entry->attribute(QStringLiteral("sAMAccountName"));
    QString name = sam ? sam->toText() : QString();
    // The computer account "PC1$" is shown as "PC1"; a user or group whose name ends in "$" keeps
    // it. Without a logon name the result is empty.
    if (m_entry->objectClass() == QLatin1String("computer") && name.endsWith(u'$')) name.chop(1);
    return name;
}

QString NtAccountObject::Class() const {
    const QString cls = m_entry->objectClass();
    if (cls == QLatin1String("group")) return QStringLiteral("Group");
    if (cls == QLatin1String("computer")) return QStringLiteral("Computer");
    // Every class other than group and computer is shown as a user.
    return QStringLiteral("User");
}

QString NtAccountObject::ADsPath() const {
    return winNtAccountPath(m_entry->domain()->netbiosName(), Name());
}

QString NtAccountObject::GUID() const {
    std::optional<Variant> guid = m_entry->attribute(QStringLiteral("objectGUID"));
    // The bytes are written as hexadecimal digits in their stored order, without braces or dashes,
    // so 16 bytes give 32 digits.
    return guid ? QString::fromLatin1(guid->toBytes().toHex()) : QString();
}

QString NtAccountObject::Parent() const {
    return QStringLiteral("WinNT://") + m_entry->domain()->netbiosName();
}

QString NtAccountObject::Schema() const {
    return Parent() + QStringLiteral("/Schema/") + Class();
}

// Returns null for a name the class's table lacks; Get and Put each turn that into their own
// error.
const adsi::MemberMapping* NtAccountObject::member(const QString& name) const {
    const QString cls = Class();
    const adsi::MemberSet set = cls == QLatin1String("Group")      ? adsi::MemberSet::Group
                                : cls == QLatin1String("Computer") ? adsi::MemberSet::Computer
                                                                   : adsi::MemberSet::User;
    return adsi::findMember(set, name);
}

Variant NtAccountObject::Get(const QString& name) {
    if (const adsi::MemberMapping* m = member(name)) return adsi::readMember(*m, *m_entry);
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

void NtAccountObject::Put(const QString& name, const Variant& value) {
    const adsi::MemberMapping* m = member(name);
    if (!m) throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
    adsi::writeMember(*m, *m_entry, value);
}

// The order matters: core properties win over collections, and both over the member table, whose
// lookup also raises the error for an unknown name.
Variant NtAccountObject::GetProperty(const QString& name) {
    if (std::optional<Variant> core = embedded::coreProperty(*this, name)) return *core;
    if (std::optional<Variant> v = ldap::accountCollection(*this, name)) return *v;
    return Get(name);
}

void NtAccountObject::PutProperty(const QString& name, const Variant& value) {
    // Core properties are derived from the entry, so they are refused before the member table is
    // asked.
    if (embedded::isCoreProperty(name)) throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
    Put(name, value);
}

Variant NtAccountObject::Invoke(const QString& method, const VariantList& args) {
    std::optional<Variant> result = ldap::invokeAccountMethod(*this, method, args);
    // An empty result means that the method name is unknown, so nothing below runs for it.
    if (!result) throw DirError(err::DISP_E_UNKNOWNNAME);
    if (m_createdHere && method.compare(QLatin1String("SetPassword"), Qt::CaseInsensitive) == 0) {
        // The server makes an account without a password disabled and password-free; once
        // it has one, it opens as an account made through this namespace does.
        std::optional<Variant> uac = m_entry->attribute(QStringLiteral("userAccountControl"));
        // When the flags cannot be read, 0x222 is assumed: a normal account (0x200) that needs no
        // password (0x20) and is disabled (0x2). Clearing the last two leaves 0x200, an enabled
        // account, and other flags are kept.
        const int32_t flags = uac && uac->isNumeric() ? uac->toInt32() : 0x222;
        m_entry->setAttribute(
            QStringLiteral("userAccountControl"),
            Variant(int32_t(flags & ~(adsi::uf::AccountDisable | adsi::uf::PasswordNotRequired))));
        m_entry->save();
        // Reset after the save, so a save that throws lets the next SetPassword try again. Once
        // reset, a later password change does not enable an account that was disabled in the
        // meantime.
        m_createdHere = false;
    }
    return *result;
}

bool NtAccountObject::isComputer() const {
    return m_entry->objectClass() == QLatin1String("computer");
}

bool NtAccountObject::IsContainer() const {
    return isComputer();
}

QStringList NtAccountObject::Filter() const {
    if (!isComputer()) return IADs::Filter();
    return m_filter;
}

void NtAccountObject::SetFilter(const QStringList& classes) {
    if (!isComputer()) IADs::SetFilter(classes);
    m_filter = classes;
}

std::unique_ptr<directory::Enumerator> NtAccountObject::NewEnum() {
    if (!isComputer()) return IADs::NewEnum();
    return computerChildren(m_entry->domain(), Name(), m_filter);
}

directory::ObjectPtr NtAccountObject::GetObject(const QString& className, const QString& name) {
    if (!isComputer()) return IADs::GetObject(className, name);
    return computerChild(m_entry->domain(), Name(), className, name);
}

}  // namespace platform::netapi

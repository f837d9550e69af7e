/*
 * Answers questions about one domain over a single directory connection: whether a name lies in
 * it, which account has a logon name, and what its password policy says. Searches and reads start
 * from the configured base name. The policy is read once and then kept, so both policy getters
 * share one answer.
 */
#include "platform/adsi/ldap/RealDomain.h"

#include "platform/adsi/DistinguishedName.h"

namespace platform::ldap {

namespace {

// An unparsable name gives an empty key, which callers must test for.
QString keyOf(const QString& dn) {
    std::optional<adsi::DistinguishedName> parsed = adsi::DistinguishedName::parse(dn);
    return parsed ? parsed->key() : QString();
}

}  // namespace

RealDomain::RealDomain(realdomain::DomainSettings settings)
    : m_settings(std::move(settings)),
      m_controllers(std::make_shared<realdomain::Controllers>(m_settings)),
      m_connection(m_settings, m_controllers) {}

void RealDomain::secureController() {
    m_connection.secure();
}

void RealDomain::trustController() {
    m_connection.open();
}

bool RealDomain::holds(const QString& dn) const {
    const QString key = keyOf(dn);
    const QString base = keyOf(m_settings.baseDn);
    // Every string starts with an empty one, so without the base check an unparsable base would
    // hold every name.
    return !key.isEmpty() && !base.isEmpty() && key.startsWith(base);
}

QString RealDomain::kindFilter(AccountKind kind) {
    switch (kind) {
        case AccountKind::User:
            return QStringLiteral("(objectCategory=person)(objectClass=user)");
        case AccountKind::Group:
            return QStringLiteral("(objectCategory=group)");
        case AccountKind::Computer:
            return QStringLiteral("(objectCategory=computer)");
        case AccountKind::Any:
            break;
    }
    return QStringLiteral("(|(objectClass=user)(objectCategory=group))");
}

// Only the first match counts. For Any, "PC1" is tried as it stands and then once more as "PC1$";
// the second call has the kind Computer, so it cannot recurse again.
std::optional<QString> RealDomain::findAccount(const QString& name, AccountKind kind) {
    QString sam = name;
    if (kind == AccountKind::Computer && !sam.endsWith(u'$')) sam += u'$';
    // Both values go in with one arg call, so a "%2" inside the name is not taken for a
    // placeholder.
    const QString filter =
        QStringLiteral("(&(sAMAccountName=%1)%2)").arg(escapeFilterValue(sam), kindFilter(kind));
    auto cursor = m_connection.search(m_settings.baseDn, SearchScope::Subtree, filter, {}, 0);
    LdapEntry entry;
    if (!cursor->next(entry)) {
        // A user that is asked for by a computer's name is that computer's account.
        if (kind == AccountKind::Any && !sam.endsWith(u'$'))
            return findAccount(name, AccountKind::Computer);
        return std::nullopt;
    }
    return entry.dn();
}

void RealDomain::readPolicy() {
    if (m_policy) return;
    std::optional<LdapEntry> head = m_connection.read(
        m_settings.baseDn, {QStringLiteral("minPwdLength"), QStringLiteral("maxPwdAge")});
    int minLength = 0, maxDays = 0;
    if (head) {
        minLength = head->text(QStringLiteral("minPwdLength")).toInt();
        // A negative count of 100 ns intervals; "never" is the most negative value.
        const qlonglong age = head->text(QStringLiteral("maxPwdAge")).toLongLong();
        // For example, -36288000000000 / 864000000000 gives 42 days; less than a day gives 0.
        // INT64_MIN is kept out because negating it overflows.
        if (age < 0 && age != INT64_MIN) maxDays = int(-age / (864000000000LL));
    }
    // Stored even when the head was not found, so zeros then stand for the life of the object.
    m_policy = std::make_pair(minLength, maxDays);
}

int RealDomain::minPasswordLength() {
    readPolicy();
    return m_policy->first;
}

int RealDomain::maxPasswordAgeDays() {
    readPolicy();
    return m_policy->second;
}

}  // namespace platform::ldap

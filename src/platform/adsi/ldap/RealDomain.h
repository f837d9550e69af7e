#pragma once
// One domain served by a real domain controller: its settings, the connection to it (opened
// on first use and shared by every object of the domain) and the look-ups both namespaces
// make: accounts by their logon name, the domain's password policy.
#include <QString>
#include <memory>
#include <optional>

#include "platform/adsi/ldap/LdapConnection.h"
#include "platform/adsi/realdomain/DomainConfig.h"

namespace platform::ldap {

enum class AccountKind { User, Group, Computer, Any };

class RealDomain {
  public:
    explicit RealDomain(realdomain::DomainSettings settings);

    const realdomain::DomainSettings& settings() const { return m_settings; }
    const QString& netbiosName() const { return m_settings.netbiosName; }
    const QString& baseDn() const { return m_settings.baseDn; }
    LdapConnection& connection() { return m_connection; }
    // The domain's controllers, in the order its network calls try them too.
    realdomain::Controllers& controllers() { return *m_controllers; }

    // Throws the directory connection's failure unless it has proved the controller the
    // domain's: the certificate checked against the domain's CA (over plain LDAP, the sealed
    // Kerberos sign-in). The network calls check no certificate on their own (a password
    // sign-in to a file server proves nothing of the server), so they go out only after this:
    // both namespaces trust the controller on the same terms.
    void secureController();
    // As secureController, and the directory's sign-in done.
    void trustController();

    // True when dn is the domain's head or lies below it (compared as names, any case).
    bool holds(const QString& dn) const;

    // The distinguished name of the account with that logon name (computers without their
    // trailing "$"), or nullopt. The name is escaped for the filter.
    std::optional<QString> findAccount(const QString& name, AccountKind kind);
    static QString kindFilter(AccountKind kind);

    int minPasswordLength();
    int maxPasswordAgeDays();

  private:
    void readPolicy();

    realdomain::DomainSettings m_settings;
    std::shared_ptr<realdomain::Controllers> m_controllers;
    LdapConnection m_connection;
    std::optional<std::pair<int, int>> m_policy;
};

using DomainPtr = std::shared_ptr<RealDomain>;

}  // namespace platform::ldap

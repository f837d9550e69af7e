#include "platform/adsi/netapi/NtListedUser.h"

#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/netapi/NetApiSession.h"
#include "platform/adsi/netapi/NtAccountObject.h"
#include "platform/adsi/netapi/NtDomainObject.h"

namespace platform::netapi {

namespace {

class UserList final : public directory::Enumerator {
  public:
    explicit UserList(ldap::DomainPtr domain) : m_domain(domain), m_names(std::move(domain)) {}
    directory::ObjectPtr Next() override {
        QString name;
        if (!m_names.next(name)) return nullptr;
        return std::make_shared<NtListedUser>(m_domain, std::move(name));
    }

  private:
    // Must stay declared before m_names: members are initialised in this order, and m_names moves
    // from the parameter that m_domain copies.
    ldap::DomainPtr m_domain;
    UserNameCursor m_names;
};

}  // namespace

QString NtListedUser::ADsPath() const {
    return winNtAccountPath(m_domain->netbiosName(), m_name);
}

QString NtListedUser::Parent() const {
    return QStringLiteral("WinNT://") + m_domain->netbiosName();
}

// GUID skips the core lookup and goes straight to the bound account.
directory::Variant NtListedUser::GetProperty(const QString& name) {
    if (name.compare(QLatin1String("GUID"), Qt::CaseInsensitive) != 0) {
        if (std::optional<directory::Variant> core = embedded::coreProperty(*this, name))
            return *core;
    }
    return bound().GetProperty(name);
}

// Binds once and keeps the account, so values set by Put are still there when SetInfo runs. If the
// bind throws, nothing is kept and the next call tries again.
directory::IADs& NtListedUser::bound() const {
    if (!m_account)
        m_account = bindWinNt(m_domain, {m_domain->netbiosName(), m_name}, QStringLiteral("user"));
    return *m_account;
}

std::unique_ptr<directory::Enumerator> listUsers(const ldap::DomainPtr& domain) {
    return std::make_unique<UserList>(domain);
}

}  // namespace platform::netapi

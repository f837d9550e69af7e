/*
 * Lists and binds domains through a Network that both the provider and its enumerators hold by
 * shared_ptr, so a walk can go on after the provider is gone. One flag, m_ldap, picks the
 * namespace in both classes: it decides which domains are listed, how their root rows become
 * objects, and which path prefix a bind gets.
 */
#include "platform/adsi/embedded/ProviderObject.h"

#include "platform/adsi/embedded/HiddenDomains.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/SimpleObject.h"

namespace platform::embedded {

using directory::ObjectPtr;

namespace {

class DomainList final : public directory::Enumerator {
  public:
    DomainList(std::shared_ptr<Network> net, bool ldap) : m_net(std::move(net)), m_ldap(ldap) {}
    ObjectPtr Next() override {
        // Only an index is kept between calls, and it moves past a domain before the domain is
        // tested. With a non-AD domain, a visible AD one that has its row and a hidden one, the
        // LDAP walk returns the second on the first call and nullptr on the next.
        const auto& domains = m_net->domains();
        while (m_next < domains.size()) {
            const DomainRow& d = domains[m_next++];
            if ((m_ldap && !d.isAd) || isHidden(d)) continue;
            std::optional<ObjectRow> root = m_net->store().row(d.id);
            if (!root) continue;
            return m_ldap ? m_net->ldapObject(*root) : m_net->winNtObject(*root);
        }
        return nullptr;
    }

  private:
    std::shared_ptr<Network> m_net;
    bool m_ldap;
    size_t m_next = 0;
};

class ProviderObject final : public SimpleObject {
  public:
    ProviderObject(std::shared_ptr<Network> net, bool ldap)
        : SimpleObject(ldap ? QStringLiteral("LDAP:") : QStringLiteral("WinNT:"),
                       QStringLiteral("Namespace"),
                       ldap ? QStringLiteral("LDAP:") : QStringLiteral("WinNT:"),
                       QStringLiteral("ADs:")),
          m_net(std::move(net)),
          m_ldap(ldap) {}
    bool IsContainer() const override { return true; }
    std::unique_ptr<directory::Enumerator> NewEnum() override {
        return std::make_unique<DomainList>(m_net, m_ldap);
    }
    ObjectPtr GetObject(const QString&, const QString& name) override {
        return m_ldap ? m_net->bindLdap(QStringLiteral("LDAP://") + name)
                      : m_net->bindWinNt(QStringLiteral("WinNT://") + name);
    }

  private:
    std::shared_ptr<Network> m_net;
    bool m_ldap;
};

}  // namespace

ObjectPtr winNtProvider(std::shared_ptr<Network> net) {
    return std::make_shared<ProviderObject>(std::move(net), false);
}

ObjectPtr ldapProvider(std::shared_ptr<Network> net) {
    return std::make_shared<ProviderObject>(std::move(net), true);
}

}  // namespace platform::embedded

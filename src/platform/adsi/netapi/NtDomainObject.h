#pragma once
// A real domain as the WinNT namespace shows it: the container of its users, groups and
// computers by their logon names, with the domain's password policy as its properties.
#include "directory/IADs.h"
#include "platform/adsi/ldap/RealDomain.h"

namespace platform::netapi {

class NtDomainObject final : public directory::IADs {
  public:
    explicit NtDomainObject(ldap::DomainPtr domain) : m_domain(std::move(domain)) {}

    QString Name() const override { return m_domain->netbiosName(); }
    QString Class() const override { return QStringLiteral("Domain"); }
    QString ADsPath() const override { return QStringLiteral("WinNT://") + Name(); }
    QString GUID() const override { return QString(); }
    QString Parent() const override { return QStringLiteral("WinNT:"); }
    QString Schema() const override { return ADsPath() + QStringLiteral("/Schema/Domain"); }

    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    void GetInfo() override {}
    void SetInfo() override {}
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override;
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

    bool IsContainer() const override { return true; }
    QStringList Filter() const override { return m_filter; }
    void SetFilter(const QStringList& classes) override { m_filter = classes; }
    std::unique_ptr<directory::Enumerator> NewEnum() override;
    directory::ObjectPtr GetObject(const QString& className, const QString& name) override;
    directory::ObjectPtr Create(const QString& className, const QString& name) override;
    void Delete(const QString& className, const QString& name) override;
    directory::ObjectPtr MoveHere(const QString& sourcePath, const QString& newName) override;

  private:
    ldap::DomainPtr m_domain;
    QStringList m_filter;
};

// The child called name of the domain's computer ("WinNT://DOMAIN/COMPUTER/name,class"):
// a service, a print queue, its file service, or (a computer of a domain sharing the
// domain's accounts) an account of the domain.
directory::ObjectPtr computerChild(const ldap::DomainPtr& domain, const QString& computer,
                                   const QString& className, const QString& name);

// The computer's children of the classes of filter: its services or its print queues.
std::unique_ptr<directory::Enumerator> computerChildren(const ldap::DomainPtr& domain,
                                                        const QString& computer,
                                                        const QStringList& filter);

// The object at a "WinNT://DOMAIN[/name][,class]" path of this domain.
directory::ObjectPtr bindWinNt(const ldap::DomainPtr& domain, const QStringList& components,
                               const QString& className);

}  // namespace platform::netapi

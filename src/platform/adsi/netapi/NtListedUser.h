#pragma once
// A user of a real domain as a listing hands it out: known by its name alone, so that a
// domain of many thousand users lists at the speed of names, and bound to its directory
// entry only when more than its name is asked for.
#include "directory/IADs.h"
#include "platform/adsi/ldap/RealDomain.h"

namespace platform::netapi {

class NtListedUser final : public directory::IADs {
  public:
    NtListedUser(ldap::DomainPtr domain, QString name)
        : m_domain(std::move(domain)), m_name(std::move(name)) {}

    QString Name() const override { return m_name; }
    QString Class() const override { return QStringLiteral("User"); }
    QString ADsPath() const override;
    QString GUID() const override { return bound().GUID(); }
    QString Parent() const override;
    QString Schema() const override { return Parent() + QStringLiteral("/Schema/User"); }

    directory::Variant Get(const QString& name) override { return bound().Get(name); }
    void Put(const QString& name, const directory::Variant& v) override { bound().Put(name, v); }
    void GetInfo() override { bound().GetInfo(); }
    void SetInfo() override { bound().SetInfo(); }
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& v) override {
        bound().PutProperty(name, v);
    }
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override {
        return bound().Invoke(method, args);
    }

  private:
    directory::IADs& bound() const;

    ldap::DomainPtr m_domain;
    QString m_name;
    mutable directory::ObjectPtr m_account;
};

// The domain's users by name, streamed from NetUserEnum.
std::unique_ptr<directory::Enumerator> listUsers(const ldap::DomainPtr& domain);

}  // namespace platform::netapi

#pragma once
// A user, group or computer of a real domain as the WinNT namespace shows it: named by its
// logon name, its members ("FullName", "UserFlags" ...) served by the WinNT member table
// over the entry's directory attributes.
#include "directory/IADs.h"
#include "platform/adsi/ldap/DirEntry.h"

namespace platform::netapi {

class NtAccountObject final : public directory::IADs {
  public:
    // createdHere: a new account made through this namespace, which opens once it has a
    // password, as the WinNT namespace makes accounts.
    explicit NtAccountObject(ldap::EntryPtr entry, bool createdHere = false)
        : m_entry(std::move(entry)), m_createdHere(createdHere) {}

    QString Name() const override;
    QString Class() const override;
    QString ADsPath() const override;
    QString GUID() const override;
    QString Parent() const override;
    QString Schema() const override;

    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    void GetInfo() override { m_entry->refresh(); }
    void SetInfo() override { m_entry->save(); }
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override;
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

    // A computer is the container of what runs on it: its services, print queues and file
    // service. Users and groups are no containers.
    bool IsContainer() const override;
    QStringList Filter() const override;
    void SetFilter(const QStringList& classes) override;
    std::unique_ptr<directory::Enumerator> NewEnum() override;
    directory::ObjectPtr GetObject(const QString& className, const QString& name) override;

    const ldap::EntryPtr& entry() const { return m_entry; }

  private:
    const adsi::MemberMapping* member(const QString& name) const;

    bool isComputer() const;
    ldap::EntryPtr m_entry;
    bool m_createdHere;
    QStringList m_filter;
};

// "WinNT://DOMAIN/name" of a domain's account.
QString winNtAccountPath(const QString& domain, const QString& name);

}  // namespace platform::netapi

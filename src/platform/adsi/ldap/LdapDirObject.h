#pragma once
// An entry of a real domain as the LDAP namespace shows it: named by its distinguished
// name, answering its attributes by their own names and the typed members through the
// member table, every entry a container of the entries below it.
#include "directory/IADs.h"
#include "platform/adsi/ldap/DirEntry.h"

namespace platform::ldap {

class LdapDirObject final : public directory::IADs {
  public:
    explicit LdapDirObject(EntryPtr entry) : m_entry(std::move(entry)) {}

    QString Name() const override;
    QString Class() const override;
    QString ADsPath() const override;
    QString GUID() const override;
    QString Parent() const override;
    QString Schema() const override;

    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    void GetInfo() override { m_entry->refresh(); }
    void SetInfo() override;
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override;
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

    bool IsContainer() const override { return !m_entry->isNew(); }
    QStringList Filter() const override { return m_filter; }
    void SetFilter(const QStringList& classes) override { m_filter = classes; }
    std::unique_ptr<directory::Enumerator> NewEnum() override;
    directory::ObjectPtr GetObject(const QString& className, const QString& name) override;
    directory::ObjectPtr Create(const QString& className, const QString& name) override;
    void Delete(const QString& className, const QString& name) override;
    directory::ObjectPtr MoveHere(const QString& sourcePath, const QString& newName) override;

    const EntryPtr& entry() const { return m_entry; }

  private:
    const adsi::MemberMapping* member(const QString& name) const;
    QString childDn(const QString& relativeName) const;

    EntryPtr m_entry;
    QStringList m_filter;
};

// "LDAP://" + dn.
QString ldapPath(const QString& dn);
// The distinguished name of an "LDAP://[server/]dn" path, or nullopt for another form.
std::optional<QString> dnOfLdapPath(const QString& path);

}  // namespace platform::ldap

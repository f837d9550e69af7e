#pragma once
// An object of an Active Directory domain as the LDAP namespace shows it: named by its
// distinguished name, answering its stored attributes by their own names, every object a
// container of the objects below it.
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

class LdapObject final : public StoredObject {
  public:
    using StoredObject::StoredObject;

    QString Name() const override;
    QString Class() const override;
    QString ADsPath() const override;
    QString Parent() const override;
    QString Schema() const override;

    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    directory::Variant GetProperty(const QString& name) override;
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

    bool IsContainer() const override { return !isNew(); }
    std::unique_ptr<directory::Enumerator> NewEnum() override;
    directory::ObjectPtr GetObject(const QString& className, const QString& name) override;
    directory::ObjectPtr Create(const QString& className, const QString& name) override;
    void Delete(const QString& className, const QString& name) override;
    directory::ObjectPtr MoveHere(const QString& sourcePath, const QString& newName) override;

    static QString className(const QString& key);

  protected:
    void insertNew(Attributes& attrs) override;

  private:
    const adsi::MemberMapping* member(const QString& name) const;
    ObjectRow childByRelativeName(const QString& className, const QString& relative);
};

// An attribute as LDAP answers it, stored or derived (distinguishedName, memberOf, member,
// ADsPath); nullopt when the object has none. The search backend's entries answer the same
// from the rows they read (EmbeddedSearch.cpp).
std::optional<directory::Variant> ldapAttribute(StoredObject& object, const QString& name);

}  // namespace platform::embedded

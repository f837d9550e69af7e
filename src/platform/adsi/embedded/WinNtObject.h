#pragma once
// An object of the embedded network as the WinNT namespace shows it: domains, computers,
// users and groups by their account names, and each computer's machine-local objects
// (services, file service and shares, sessions, resources, print queues and jobs).
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

class WinNtObject final : public StoredObject {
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
    void SetInfo() override;

    bool IsContainer() const override;
    std::unique_ptr<directory::Enumerator> NewEnum() override;
    directory::ObjectPtr GetObject(const QString& className, const QString& name) override;
    directory::ObjectPtr Create(const QString& className, const QString& name) override;
    void Delete(const QString& className, const QString& name) override;
    directory::ObjectPtr MoveHere(const QString& sourcePath, const QString& newName) override;

    // The provider's spelling of a class key ("User" for "user").
    static QString className(const QString& key);

  protected:
    void insertNew(Attributes& attrs) override;

  private:
    std::optional<directory::Variant> computed(const QString& name);
};

}  // namespace platform::embedded

#pragma once
// One open network: the store and what the namespaces need to find and name its objects.
// Every object handed out keeps the network alive, so objects outlive an uninstall safely.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "directory/IADs.h"
#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

class Network : public std::enable_shared_from_this<Network> {
  public:
    explicit Network(std::shared_ptr<Store> store);

    Store& store() { return *m_store; }

    const std::vector<DomainRow>& domains() const { return m_domains; }
    const DomainRow& domain(int64_t id) const;
    // A domain a real domain hides is found by neither.
    std::optional<DomainRow> domainByName(const QString& name) const;
    std::optional<ObjectRow> computerAnywhere(const QString& name);
    // True when a real domain stands in for the domain of that id.
    bool hides(int64_t domainId) const;

    directory::ObjectPtr bindWinNt(const QString& path);
    directory::ObjectPtr bindLdap(const QString& path);
    directory::ObjectPtr winNtObject(const ObjectRow& row);
    directory::ObjectPtr winNtObject(ObjectRow&& row);
    // The object of a listed row whose deferred texts are kept in texts.
    directory::ObjectPtr winNtObject(ObjectRow&& row, DeferredTexts&& texts);
    // nullptr for an object LDAP does not show (machine-local, NT-style domains).
    directory::ObjectPtr ldapObject(const ObjectRow& row);
    // The same, taking over the row.
    directory::ObjectPtr ldapObject(ObjectRow&& row);
    // The same for a listed row.
    directory::ObjectPtr ldapObject(ObjectRow&& row, DeferredTexts&& texts);

    // The WinNT path of any stored object.
    QString winNtPath(const ObjectRow& row);
    // The computer a machine-local object belongs to (itself for a computer).
    std::optional<ObjectRow> computerOf(const ObjectRow& row);
    // An account named by a WinNT or LDAP path, or nullopt; DirError for a malformed path.
    std::optional<ObjectRow> resolveAccount(const QString& path);

  private:
    std::shared_ptr<Store> m_store;
    std::vector<DomainRow> m_domains;
};

}  // namespace platform::embedded

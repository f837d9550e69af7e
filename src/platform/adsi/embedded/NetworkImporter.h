#pragma once
// Builds a store from the JSON form of a network (docs/network-format.md): domains and their
// trees, accounts with hashed passwords, memberships, and every computer's machine-local
// objects. A document that does not fit the form fails with E_INVALID_DATA and a
// description of what is wrong.
#include <QSet>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "platform/adsi/DistinguishedName.h"

#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

class NetworkImporter {
  public:
    explicit NetworkImporter(Store& store) : m_store(store) {}
    // hostName non-empty: this machine joins as the document's "joinHost" says.
    void import(const nlohmann::json& doc, const QString& hostName);

  private:
    struct PendingMembers {
        int64_t group;
        QString groupName;
        int64_t domain;
        int64_t computer;  // 0 for a domain group
        std::vector<QString> references;
    };

    void importDomain(const nlohmann::json& d);
    void importObject(const nlohmann::json& o, const ObjectRow& parent, const DomainRow& domain);
    void importMachine(const nlohmann::json& m, const ObjectRow& computer);
    int64_t importLocal(const nlohmann::json& o, const QString& cls, const ObjectRow& parent);
    void importAccountExtras(const nlohmann::json& o, const ObjectRow& row, int64_t computer);
    void resolveMembers();
    int64_t resolveMember(const PendingMembers& p, const QString& reference);
    void joinHost(const nlohmann::json& join, const QString& hostName);
    void findControllers();
    const adsi::DistinguishedName& parentDn(const ObjectRow& parent);
    // False when the key was taken before.
    static bool claim(QSet<QString>& taken, const QString& key);
    bool claimAccountName(int64_t domain, const QString& cls, const QString& name);

    Store& m_store;
    std::vector<PendingMembers> m_pending;
    int64_t m_parentId = 0;
    std::optional<adsi::DistinguishedName> m_parentDn;
    QSet<QString> m_accountNames;
    QSet<QString> m_pathKeys;
};

}  // namespace platform::embedded

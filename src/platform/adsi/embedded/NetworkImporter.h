#pragma once
// Builds a store from the JSON form of a network (docs/network-format.md): domains and their
// trees, accounts with hashed passwords, memberships, and every computer's machine-local
// objects. A document that does not fit the form fails with E_INVALID_DATA and a
// description of what is wrong.
#include <QString>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/adsi/DistinguishedName.h"

#include "platform/adsi/embedded/AttributeDraft.h"
#include "platform/adsi/embedded/KeySet.h"
#include "platform/adsi/embedded/ObjectPreparer.h"
#include "platform/adsi/embedded/ObjectWriter.h"
#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

// How far an import has come: done of total directory objects, told as objects are stored
// (every so often, and once all are).
using ImportProgress = std::function<void(uint64_t done, uint64_t total)>;

class NetworkImporter {
  public:
    explicit NetworkImporter(Store& store, ImportProgress progress = {})
        : m_store(store), m_writer(store), m_progress(std::move(progress)) {}
    // hostName non-empty: this machine joins as the document's "joinHost" says. documentDone,
    // when given, is called once the importer reads doc no more (it may be freed then).
    void import(const nlohmann::json& doc, const QString& hostName,
                const std::function<void()>& documentDone = {});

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
    ObjectRow importLocal(const nlohmann::json& o, const QString& cls, const ObjectRow& parent);
    void importAccountExtras(const nlohmann::json& o, const ObjectRow& row, int64_t computer);
    void resolveMembers();
    // Hashes the passwords the accounts were given and stores the hashes.
    void storePasswords();
    int64_t resolveMember(const PendingMembers& p, const QString& reference);
    void joinHost(const nlohmann::json& join, const QString& hostName);
    void findControllers();
    // False when the key was taken before.
    static bool claim(KeySet& taken, const QString& key);
    bool claimAccountName(int64_t domain, const QString& cls, const QString& name);
    static QString childKey(int64_t parent, Scope scope, const QString& uniq,
                            const QString& rdnKey);
    // Gives the object its id and has it stored; E_ADS_OBJECT_EXISTS when
    // its parent has a child of that name. A failure to store it is told as invalid data
    // naming what.
    int64_t insert(ObjectRow& r, std::string attrs, const QString& what);
    // What importObject makes out of o alone; safe on any thread.
    static PreparedObject prepareObject(const nlohmann::json& o, bool isAd,
                                        const QString& domainDn);
    // The store, once every object given to the writer is in it.
    Store& store();

    // Counts one directory object stored and tells the progress every so often.
    void objectDone();

    Store& m_store;
    ObjectWriter m_writer;
    ImportProgress m_progress;
    uint64_t m_objectsDone = 0;
    uint64_t m_objectsTotal = 0;
    ObjectPreparer* m_preparer = nullptr;  // for the domain being imported, when it has one
    int64_t m_nextId = 0;  // the id the next object gets; 0 until taken from the store
    // Threads that hash passwords at once: each hash at the interactive cost takes 12 MB.
    static constexpr size_t kHashingThreads = 4;
    // Domains of this many directory objects have them prepared ahead, by up to kHelpers
    // threads: below it the threads would cost more than they save.
    static constexpr size_t kPrepareAhead = 256;
    static constexpr unsigned kHelpers = 3;

    std::vector<PendingMembers> m_pending;
    std::vector<std::pair<int64_t, QString>> m_passwords;  // object id, password
    KeySet m_accountNames;
    KeySet m_pathKeys;
    KeySet m_children;
};

}  // namespace platform::embedded

#pragma once
// Builds a store from the JSON form of a network (docs/network-format.md): domains and their
// trees, accounts with hashed passwords, memberships, and every computer's machine-local
// objects. A document that does not fit the form fails with E_INVALID_DATA and a
// description of what is wrong. The description is read as a stream (DescriptionReader) and
// its objects stored as they are read: the import holds a batch of them, and what it must
// keep of every object (the names given out, the memberships) takes a few bytes an object.
#include <QString>
#include <exception>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/adsi/DistinguishedName.h"

#include "platform/adsi/embedded/AttributeDraft.h"
#include "platform/adsi/embedded/DescriptionBytes.h"
#include "platform/adsi/embedded/DescriptionReader.h"
#include "platform/adsi/embedded/ImportEvents.h"
#include "platform/adsi/embedded/KeySet.h"
#include "platform/adsi/embedded/ObjectWriter.h"
#include "platform/adsi/embedded/PendingMembers.h"
#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

// How far an import has come: done of total directory objects, told as objects are stored
// (every so often, and once all are).
using ImportProgress = std::function<void(uint64_t done, uint64_t total)>;

// The description names a container after its children, or a domain after its objects: it
// must be read again with its headers (readHeaders). Nothing of the import is of use then.
class DescriptionNeedsHeaders : public std::exception {
  public:
    const char* what() const noexcept override { return "the description needs its headers"; }
};

class NetworkImporter {
  public:
    explicit NetworkImporter(Store& store, ImportProgress progress = {})
        : m_store(store), m_writer(store), m_progress(std::move(progress)) {}
    // Reads the description from its start and stores what it describes. headers: what
    // readHeaders found in it, when it was read for them first (needed for progress, which
    // tells of a total). hostName non-empty: this machine joins as the document's "joinHost"
    // says. Throws DescriptionNeedsHeaders when it was read without headers and needs them.
    void import(DescriptionBytes& bytes, const DescriptionHeaders* headers,
                const QString& hostName);

  private:
    // One event of the description.
    void take(ImportEvent& event);
    // Once the whole description is read: the document's own members (not its domains).
    void finish(const nlohmann::json& doc, const QString& hostName);
    void importDomain(const nlohmann::json& d);
    // A container's row before its children, from the members that name it: its id, and in
    // an AD domain its name and path key.
    void openObject(const nlohmann::json& naming);
    // The rest of a container opened before, once its own members are all read.
    void closeObject(const nlohmann::json& o, ObjectRow r, PreparedObject p);
    void importObject(const nlohmann::json& o, const ObjectRow& parent, const DomainRow& domain,
                      std::optional<PreparedObject> prepared = std::nullopt);
    // The name of an AD object below parent: its name and path key; a container's key claimed.
    void placeInTree(ObjectRow& r, const QString& rdnKey, const ObjectRow& parent, bool container);
    // The object's account name, path key and row, once its own members are all read.
    void storeObject(const nlohmann::json& o, ObjectRow& r, PreparedObject& p,
                     const DomainRow& domain);
    void importMachine(const nlohmann::json& m, const ObjectRow& computer);
    ObjectRow importLocal(const nlohmann::json& o, const QString& cls, const ObjectRow& parent);
    void importAccountExtras(const nlohmann::json& o, const ObjectRow& row, int64_t computer);
    void resolveMembers();
    // Hashes the passwords the accounts were given and stores the hashes.
    void storePasswords();
    // Hashes the passwords given so far and has the writer store them.
    void hashPasswords(bool atEnd);
    int64_t resolveMember(const PendingMembers& p, const QString& reference);
    void joinHost(const nlohmann::json& join, const QString& hostName);
    void findControllers();
    // False when the key was taken before: a hash seen before is looked up in the store.
    bool claim(KeySet& taken, const QString& key, const std::function<bool()>& storedBefore);
    bool claimAccountName(int64_t domain, const QString& cls, const QString& name);
    bool claimChild(const ObjectRow& r, const QString& uniq);
    // Whether the store has a child of parent in the scope of that uniq and key.
    bool hasChild(int64_t parent, Scope scope, const QString& uniq, const QString& rdnKey);
    int64_t takeId();
    static QString childKey(int64_t parent, Scope scope, const QString& uniq,
                            const QString& rdnKey);
    // Gives the object its id and has it stored; E_ADS_OBJECT_EXISTS when
    // its parent has a child of that name. A failure to store it is told as invalid data
    // naming what.
    int64_t insert(ObjectRow& r, std::string attrs, const QString& what);
    // What importObject makes out of o alone; safe on any thread.
  public:
    static PreparedObject prepareObject(const nlohmann::json& o, bool isAd,
                                        const QString& domainDn);

  private:
    // The store, once every object given to the writer is in it.
    Store& store();

    // Counts one directory object stored and tells the progress every so often.
    void objectDone();

    Store& m_store;
    ObjectWriter m_writer;
    ImportProgress m_progress;
    uint64_t m_objectsDone = 0;
    uint64_t m_objectsTotal = 0;
    DomainRow m_domain;             // the domain being read
    std::vector<ObjectRow> m_open;  // its root and the containers whose children are read
    int64_t m_nextId = 0;           // the id the next object gets; 0 until taken from the store
    // Threads that hash passwords at once: each hash at the interactive cost takes 12 MB.
    static constexpr size_t kHashingThreads = 4;
    // Passwords hashed at a time, each batch as soon as it is given.
    static constexpr size_t kPasswordBatch = 32;
    // Threads that prepare objects ahead of the importer.
    static constexpr unsigned kHelpers = 3;
    // A description up to this size is read whole before its objects are stored: a thread to
    // read it would cost more than it saves.
    static constexpr qint64 kReadAside = qint64(1) << 20;

    PendingMemberships m_pending;
    std::vector<std::pair<int64_t, QString>> m_passwords;  // object id, password
    bool m_allStored = false;  // every object is in: the store's indexes answer for every name
    KeySet m_accountNames;
    KeySet m_pathKeys;
    KeySet m_children;
};

}  // namespace platform::embedded

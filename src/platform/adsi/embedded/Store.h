#pragma once
// The network store: one SQLite file holding the domains, their directory objects (scope
// Directory) and every computer's machine-local objects (scope Local), with group
// memberships and password hashes. Rows are read lazily through cursors; every change the
// namespaces make runs inside one Transaction.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsi/embedded/DeferredTexts.h"
#include "platform/adsi/embedded/Passwords.h"
#include "platform/adsi/embedded/Sqlite.h"

namespace platform::embedded {

enum class Scope { Directory = 0, Local = 1 };

struct DomainRow {
    int64_t id = 0;  // the domain's root object
    bool isAd = false;
    QString netbios;
    QString dn;  // AD domains only
    QString pdc;
    int minPasswordLength = 0;
    int maxPasswordAgeDays = 0;
};

struct ObjectRow {
    int64_t id = 0;
    int64_t parent = 0;  // 0 for a domain's root
    int64_t domain = 0;
    Scope scope = Scope::Directory;
    QString cls;  // class key, lower case ("user", "fileshare" ...)
    QString category;
    QString rdn;      // "CN=Alice Smith" in the tree; the plain name for local objects
    QString name;     // WinNT name
    QString dn;       // AD objects only
    QString pathKey;  // AD objects only: DistinguishedName::key()
    QString guid;
};

// A row as the store writes it: its texts in UTF-8, in one buffer, made from an ObjectRow on
// any thread (an import makes them beside the thread that writes the rows).
struct RowTexts {
    enum Column { Class, Category, Rdn, RdnKey, Name, NameKey, Dn, PathKey, Guid, kColumns };
    int64_t id = 0;
    int64_t parent = 0;
    int64_t domain = 0;
    Scope scope = Scope::Directory;
    bool hasCategory = false;
    bool hasDn = false;
    std::string bytes;
    std::array<std::pair<size_t, size_t>, kColumns> at{};
};

// The columns of rows read with their attributes (Store::self, children and subtree with
// withAttributes), read from the cursor's statement in place: what a search's entries answer
// from, without an ObjectRow or a copy of the attributes' text.
enum AttributeRowColumn { kRowId = 0, kRowScope, kRowClass, kRowDn, kRowAttributes };

// Streams rows of one query.
class RowCursor {
  public:
    // A listing may be read step by step while the program writes; a lookup is read at once.
    RowCursor(Database& db, const char* sql, bool listing = false) : m_stmt(db, sql, listing) {}
    Statement& statement() { return m_stmt; }
    // The next row as an ObjectRow; not for rows read with their attributes (other columns).
    std::optional<ObjectRow> next();
    // The same with the texts of the fields in deferred (DeferredTexts::Field) kept in texts
    // instead of decoded into the row.
    std::optional<ObjectRow> next(uint8_t deferred, DeferredTexts& texts);

    // What the query's conditions make the same in every row it gives (parent = ?,
    // domain = ?, scope = ?, class IN one class): those columns are then not read row by row.
    struct Fixed {
        std::optional<int64_t> parent;
        std::optional<int64_t> domain;
        std::optional<Scope> scope;
        QString cls;  // null: read from each row
    };
    void fix(Fixed fixed) { m_fixed = std::move(fixed); }

  private:
    // A column whose few values repeat from row to row (class, category): the text of the
    // row before is shared when it has not changed.
    QString repeatedText(int column, QByteArray& last, QString& text);

    Statement m_stmt;
    Fixed m_fixed;
    QByteArray m_lastClass, m_lastCategory;
    QString m_class, m_category;
};

class Store {
  public:
    // Opens an existing store file; DirError, and the file untouched, when it is not one.
    static std::shared_ptr<Store> open(const QString& path);
    // Creates an empty store in a new file that only its owner can read, whose password
    // hashes take that cost.
    static std::shared_ptr<Store> create(const QString& path,
                                         passwords::Cost cost = passwords::Cost::Interactive);
    // Starts building a store in an empty file that nothing else opens until the build is
    // finished (Database::Building), with its tables and indexes: an import's writer keeps
    // the indexes up on a thread of its own as the rows come, beside the reading, which
    // costs less than sorting them all at the end. Failures name shownPath.
    static std::shared_ptr<Store> build(const QString& path, const QString& shownPath,
                                        passwords::Cost cost);
    // An empty store in memory (Database::InMemory), its schema that of every store file, for
    // imports that are tried and rolled back one after another; failures name shownPath.
    static std::shared_ptr<Store> inMemory(const QString& shownPath, passwords::Cost cost);
    // Closes the built file in the form every store file has; the store is of no further use.
    void finishBuilding();

    Database& db() { return m_db; }
    passwords::Cost passwordCost() const { return m_passwordCost; }
    // The hash of a new password at the store's cost.
    std::string hashPassword(const QString& password) const;

    // Domains, in the order they were added.
    std::vector<DomainRow> domains();
    std::optional<DomainRow> domainByName(const QString& netbios);
    int64_t addDomain(const DomainRow& domain, const ObjectRow& root, const std::string& attrs);

    std::optional<ObjectRow> row(int64_t id);
    std::optional<ObjectRow> byPathKey(const QString& key);
    std::optional<ObjectRow> child(int64_t parent, Scope scope, const QString& rdnKey,
                                   const QString& cls = QString());
    // A user, group or computer of the domain's directory by WinNT name, in that class order
    // when classes lists several.
    std::optional<ObjectRow> account(int64_t domain, const QStringList& classes,
                                     const QString& name);
    // A computer of any domain by name: the first that accept takes, when it is given.
    std::optional<ObjectRow> computerAnywhere(
        const QString& name, const std::function<bool(const ObjectRow&)>& accept = {});

    // The object of that id alone, as a cursor of at most one row. withAttributes selects
    // the columns of AttributeRowColumn instead of an ObjectRow's (here and below).
    std::unique_ptr<RowCursor> self(int64_t id, bool withAttributes = false);
    // Children of parent in the scope, optionally only of the given classes, in a stable
    // order (directory: by relative name; local: by class, then name).
    std::unique_ptr<RowCursor> children(int64_t parent, Scope scope, const QStringList& classes,
                                        bool withAttributes = false);
    // The users, groups and computers of a domain's directory (WinNT view of a domain).
    std::unique_ptr<RowCursor> accounts(int64_t domain, const QStringList& classes);
    // The directory objects at and below a path key, optionally narrowed to a category and
    // classes (empty: no narrowing).
    std::unique_ptr<RowCursor> subtree(const QString& pathKey, const QString& category,
                                       const QStringList& classes, bool withAttributes = false);
    std::unique_ptr<RowCursor> members(int64_t group);
    std::unique_ptr<RowCursor> groupsOf(int64_t member);
    bool isMember(int64_t group, int64_t member);
    bool hasChildren(int64_t id, Scope scope);

    std::string attributes(int64_t id);
    void setAttributes(int64_t id, const std::string& json);
    std::optional<std::string> secret(int64_t id);
    void setSecret(int64_t id, const std::string& hash);

    int64_t insert(const ObjectRow& row, const std::string& attrs);
    // The same with the id given, which must be free: an import that knows the ids it gives.
    void insertAs(int64_t id, const ObjectRow& row, const std::string& attrs);
    // The same from the row's texts, whose id is given.
    void insertTexts(const RowTexts& texts, const std::string& attrs);
    static RowTexts rowTexts(const ObjectRow& row);
    void remove(int64_t id);
    void rename(int64_t id, const QString& name);
    // category: the short name of the object's objectCategory; empty for none.
    void setCategory(int64_t id, const QString& category);
    void setRdn(int64_t id, const QString& rdn);
    // Moves an AD object (and its subtree) to a new parent and relative name.
    void move(const ObjectRow& object, int64_t newParent, const QString& newRdn,
              const QString& newDn, const QString& newPathKey, const QString& oldPathKey);
    void addMember(int64_t group, int64_t member);
    void removeMember(int64_t group, int64_t member);

    static QString newGuid();

  private:
    explicit Store(const QString& path, bool create);
    Store(const QString& path, Database::Building building);
    explicit Store(const Database::InMemory& memory);
    void createSchema(passwords::Cost cost);
    void readSettings();
    std::unique_ptr<RowCursor> cursor(const QString& sql, bool listing = false);
    bool fewChildrenOf(int64_t parent, Scope scope, const QStringList& foldedClasses);
    void insertRow(int64_t id, const ObjectRow& row, const std::string& attrs);
    static void fillRowTexts(const ObjectRow& row, RowTexts& texts);
    // Look-ups that run for every object of a listing or an import keep their text prepared.
    std::unique_ptr<RowCursor> cursor(const QByteArray& sql, bool listing = false);

    Database m_db;
    passwords::Cost m_passwordCost = passwords::Cost::Interactive;
    // insert()'s statement, kept for the next: an import inserts every object through it.
    std::unique_ptr<Statement> m_insert;
    RowTexts m_insertTexts;
};

// Case-folded form of names for lookups.
inline QString foldKey(const QString& s) {
    return s.toCaseFolded();
}

}  // namespace platform::embedded

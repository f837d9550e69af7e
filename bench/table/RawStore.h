#pragma once
// The storage limits: what SQLite itself takes to hand over the rows a listing needs, the
// listing's own SQL stepped through by its C API on a connection of its own, with no object
// built and no text converted.
#include <QString>
#include <QStringList>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace benchtable {

class RawStore {
  public:
    // mapped: the file read through a memory map, as the store's own connections read it;
    // otherwise SQLite's defaults.
    explicit RawStore(const QString& path, bool mapped = true);
    ~RawStore();
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // The rows of the WinNT listing of the domain's users.
    int64_t winNtUsers();
    // The rows of the LDAP listing of CN=Users.
    int64_t ldapUsersContainer();
    // The rows (with their attributes) of the users query over the whole domain.
    int64_t usersQuery();

    enum class Listing { WinNtUsers, LdapUsersContainer, UsersQuery };
    // The texts the Users window shows for the rows of a listing: the names of the WinNT
    // listing, the ADsPaths of the others, read in the same plain loop.
    QStringList listedTexts(Listing listing);

  private:
    sqlite3_stmt* prepared(Listing listing);
    int64_t scan(Listing listing);
    int64_t idOf(const char* sql);

    sqlite3* m_db = nullptr;
};

// Writing the rows of an imported store into a new, empty store through the C API, in one
// transaction with prepared statements: the storage part of an import. Returns the time in
// milliseconds.
double rawImportMs(const QString& importedStore, const QString& emptyStore);

}  // namespace benchtable

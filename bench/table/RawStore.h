#pragma once
// The storage limits: what SQLite itself takes to hand over the rows a listing needs, read
// through its C API on a connection of its own, every column of every row read, with no
// object built and no text converted.
#include <QString>
#include <cstdint>

struct sqlite3;

namespace benchtable {

class RawStore {
  public:
    explicit RawStore(const QString& path);
    ~RawStore();
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // The rows of the WinNT listing of the domain's users.
    int64_t winNtUsers();
    // The rows of the LDAP listing of CN=Users.
    int64_t ldapUsersContainer();
    // The rows (with their attributes) of the users query over the whole domain.
    int64_t usersQuery();

  private:
    int64_t scan(const char* sql, int64_t boundId, const QString& boundText);
    int64_t idOf(const char* sql);

    sqlite3* m_db = nullptr;
};

// Writing the rows of an imported store into a new, empty store through the C API, in one
// transaction with prepared statements: the storage part of an import. Returns the time in
// milliseconds.
double rawImportMs(const QString& importedStore, const QString& emptyStore);

}  // namespace benchtable

// The users query of the Users window over a 100,000-user domain, first over an in-memory
// store (what parsing, filtering and building rows cost), then over the embedded network.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <vector>

#include <QTemporaryDir>

#include "directory/Query.h"
#include "platform/ado/DsoProvider.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"

namespace {

// Besides sizing both stores, this is the row count that each run of the query has to return.
constexpr int kUsers = 100000;
constexpr int kOthers = 20000;  // groups and computers beside the users

// Both benchmarks run this same text, so their difference comes from the store and provider
// beneath it.
const QString kUsersQuery =
    "Select sAMAccountName,Description,ADsPath,Name FROM 'LDAP://DC=big,DC=example' "
    "WHERE objectCategory = 'person'";

// Attributes sit in a plain list searched from the front. With a handful per entry this is cheap,
// and if a key were inserted twice the first value would win.
class MemoryEntry : public platform::ado::SearchEntry {
  public:
    std::optional<directory::Variant> attribute(const QString& name) const override {
        for (const auto& [key, value] : values) {
            // The keys are stored in lower case while the query writes sAMAccountName, so the
            // comparison has to ignore case.
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        }
        // An absent attribute differs from an empty one; two of three entries have no description
        // and end here when asked for it.
        return std::nullopt;
    }
    void insert(const QString& key, const directory::Variant& value) {
        values.emplace_back(key, value);
    }
    std::vector<std::pair<QString, directory::Variant>> values;
};

class MemoryStore : public platform::ado::SearchBackend {
  public:
    MemoryStore() {
        const QString schema = ",CN=Schema,CN=Configuration,DC=big,DC=example";
        // All 120,000 entries are made at once, so the loop below fills them in place and the
        // vector never moves them.
        entries.resize(kUsers + kOthers);
        for (int i = 0; i < kUsers + kOthers; ++i) {
            // Indexes 0 to 99,999 become users and 100,000 to 119,999 groups.
            const bool user = i < kUsers;
            const QString name = (user ? "user" : "group") + QString::number(i);
            auto& v = entries[static_cast<size_t>(i)];
            v.insert("samaccountname", name);
            v.insert("name", name);
            v.insert("adspath", "LDAP://CN=" + name + ",CN=Users,DC=big,DC=example");
            // The category is stored as a full schema name, such as CN=Person,CN=Schema and so on,
            // while the query asks for the short 'person'. Matching the two is part of the
            // measured work.
            v.insert("objectcategory", (user ? "CN=Person" : "CN=Group") + schema);
            // Entries 0, 3, 6 and so on get a description, so rows with and without a value both
            // occur.
            if (i % 3 == 0) v.insert("description", "Account " + name);
        }
    }
    // The search text and scope are ignored and the cursor runs over every entry. Dropping the
    // 20,000 groups is left to the code that reads the cursor, which is the filtering this
    // benchmark wants to time.
    std::unique_ptr<platform::ado::SearchCursor> search(const QString&,
                                                        platform::ado::Scope) override {
        struct Cursor : platform::ado::SearchCursor {
            const std::vector<MemoryEntry>* all;
            size_t at = 0;
            const platform::ado::SearchEntry* next() override {
                // Hands out a pointer into the store without copying. At the end the position
                // stays put, so further calls give null again.
                return at < all->size() ? &(*all)[at++] : nullptr;
            }
        };
        auto cursor = std::make_unique<Cursor>();
        // The cursor borrows the vector, so the store must outlive it and must not gain or lose
        // entries meanwhile.
        cursor->all = &entries;
        return cursor;
    }
    std::vector<MemoryEntry> entries;
};

// Opens a new connection on each call, so opening and parsing are timed along with reading the
// rows.
int runUsersQuery(const QString& provider) {
    directory::Connection connection;
    connection.Provider = provider;
    connection.Mode = 0;
    connection.Open("", "", "", -1);
    auto rows = connection.Execute(kUsersQuery, -1);
    int count = 0;
    for (; !rows.isEOF(); rows.MoveNext()) {
        // Reads one column per row and keeps the compiler from dropping the read.
        benchmark::DoNotOptimize(rows.Fields("sAMAccountName").Value());
        ++count;
    }
    return count;
}

void BM_UsersQueryInMemory(benchmark::State& state) {
    auto store = std::make_shared<MemoryStore>();
    // The factory holds its own share of the store, which therefore stays alive for as long as the
    // registration keeps the factory.
    directory::registerQueryProvider("MemoryDSO",
                                     [store] { return platform::ado::makeDsoProvider(store); });
    for (auto _ : state) {
        if (runUsersQuery("MemoryDSO") != kUsers) state.SkipWithError("wrong number of rows");
    }
    state.counters["rows"] = kUsers;
}
BENCHMARK(BM_UsersQueryInMemory)->Unit(benchmark::kMillisecond);

// A domain with kUsers users in CN=Users and kOthers groups and computers beside them.
QString bigNetworkJson() {
    QString users;
    for (int i = 0; i < kUsers; ++i) {
        if (i) users += ',';
        users += QString(R"({"class":"user","rdn":"CN=User %1","name":"user%1",)"
                         R"("attributes":{"description":"Account %1"}})")
                     .arg(i);
    }
    QString others;
    for (int i = 0; i < kOthers; ++i) {
        if (i) others += ',';
        // Even numbers give computers and odd ones groups, 10,000 of each; other0 is a computer,
        // other1 a group.
        others += QString(R"({"class":"%1","rdn":"CN=Other %2","name":"other%2"})")
                      .arg(i % 2 ? "group" : "computer")
                      .arg(i);
    }
    // Both texts go in through one arg call, which does not search the inserted users for further
    // place markers.
    return QString(R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","name":"BIG","objects":[)"
                   R"({"class":"container","rdn":"CN=Users","children":[%1]},)"
                   R"({"class":"container","rdn":"CN=Computers","children":[%2]}]}]})")
        .arg(users, others);
}

// Built once per run: the benchmark library calls a benchmark more than once.
const QString& bigNetworkPath() {
    // Static, so the directory and its file last until the program ends; it stands before path,
    // whose initializer needs it.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("big.db");
        platform::embedded::createNetworkFile(file, bigNetworkJson());
        return file;
    }();
    return path;
}

void BM_UsersQueryEmbedded(benchmark::State& state) {
    // The first call also builds the network file, which stays out of the figure because the timed
    // loop has not begun.
    platform::installEmbeddedNetwork(bigNetworkPath());
    for (auto _ : state) {
        if (runUsersQuery("ADsDSOObject") != kUsers) state.SkipWithError("wrong number of rows");
    }
    platform::uninstallEmbeddedNetwork();
    state.counters["rows"] = kUsers;
}
BENCHMARK(BM_UsersQueryEmbedded)->Unit(benchmark::kMillisecond);

}  // namespace

// Listing every user of a 100,000-user domain through the embedded network: by enumerating
// the WinNT domain and by enumerating the LDAP users container. The users query over the same
// store is measured in query_bench.
#include <benchmark/benchmark.h>

#include "directory/Binding.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

constexpr int kUsers = 100000;

QString bigNetwork() {
    QString users;
    users.reserve(kUsers * 120);
    for (int i = 0; i < kUsers; ++i) {
        if (i) users += u',';
        users +=
            QStringLiteral(
                R"({"class":"user","rdn":"CN=User %1","attributes":{"sAMAccountName":"user%1",)"
                R"("displayName":"User Number %1","description":"Account %1"}})")
                .arg(i);
    }
    return QStringLiteral(R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","objects":[)"
                          R"({"class":"container","rdn":"CN=Users","children":[%1]}]}]})")
        .arg(users);
}

// Built once for all benchmarks.
void ensureNetwork() {
    static testsupport::TestNetwork network(bigNetwork());
}

void WinNtEnumerateAllUsers(benchmark::State& state) {
    ensureNetwork();
    for (auto _ : state) {
        ObjectPtr domain = ADsGetObject(QStringLiteral("WinNT://BIG"));
        domain->SetFilter({QStringLiteral("User")});
        int count = 0;
        for (const ObjectPtr& user : children(domain)) count += user->Name().isEmpty() ? 0 : 1;
        if (count != kUsers) state.SkipWithError("wrong number of users");
    }
}

void LdapEnumerateAllUsers(benchmark::State& state) {
    ensureNetwork();
    for (auto _ : state) {
        ObjectPtr users = ADsGetObject(QStringLiteral("LDAP://CN=Users,DC=big,DC=example"));
        int count = 0;
        for (const ObjectPtr& user : children(users)) count += user->Name().isEmpty() ? 0 : 1;
        if (count != kUsers) state.SkipWithError("wrong number of users");
    }
}

}  // namespace

BENCHMARK(WinNtEnumerateAllUsers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LdapEnumerateAllUsers)->Unit(benchmark::kMillisecond)->Iterations(3);

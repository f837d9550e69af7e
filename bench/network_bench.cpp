// Listing every user of a 100,000-user domain through the embedded network: by enumerating
// the WinNT domain, by enumerating the LDAP users container, and with the users query.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "directory/Binding.h"
#include "directory/Query.h"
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

void UsersQuery(benchmark::State& state) {
    ensureNetwork();
    for (auto _ : state) {
        Connection connection;
        connection.Provider = QStringLiteral("AdsDsoObject");
        connection.Open(QString(), QString(), QString(), -1);
        Recordset rs = connection.Execute(
            QStringLiteral("Select sAMAccountName,Description,ADsPath,Name FROM "
                           "'LDAP://DC=big,DC=example' WHERE objectCategory = 'person'"),
            -1);
        int count = 0;
        while (!rs.isEOF()) {
            count += rs.Fields(QStringLiteral("ADsPath")).Value().toText().isEmpty() ? 0 : 1;
            benchmark::DoNotOptimize(rs.Fields(QStringLiteral("sAMAccountName")).Value());
            rs.MoveNext();
        }
        if (count != kUsers) state.SkipWithError("wrong number of users");
    }
}

}  // namespace

BENCHMARK(WinNtEnumerateAllUsers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LdapEnumerateAllUsers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UsersQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

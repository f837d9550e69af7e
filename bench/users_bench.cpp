// Listing the users of a 100,000-user domain into a sorted list box, through each of the
// three branches: the directory query, the LDAP walk of "CN=Users" and the WinNT listing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/modMain.h"
#include "support/TestNetwork.h"
#include "ui/gui/QtListBox.h"
#include "users/cUsers.h"

namespace {

constexpr int kUsers = 100000;

QJsonArray users(bool ad) {
    QJsonArray list;
    for (int i = 0; i < kUsers; ++i) {
        // Names in scattered order, so that inserts land all over the sorted list.
        const int number = static_cast<int>((int64_t(i) * 7919) % kUsers);
        const QString name = QStringLiteral("user%1").arg(number, 6, 10, QLatin1Char('0'));
        QJsonObject user{{"class", "user"}, {"name", name}};
        if (ad) user["rdn"] = QStringLiteral("CN=") + name;
        user["attributes"] = QJsonObject{{"description", QStringLiteral("Account ") + name}};
        list.append(user);
    }
    return list;
}

QString networkJson() {
    const QJsonObject nt{{"type", "nt"}, {"name", "HUGE"}, {"objects", users(false)}};
    const QJsonObject usersContainer{
        {"class", "container"}, {"rdn", "CN=Users"}, {"children", users(true)}};
    const QJsonObject ad{
        {"type", "ad"}, {"dn", "DC=big,DC=example"}, {"objects", QJsonArray{usersContainer}}};
    const QJsonObject root{{"domains", QJsonArray{nt, ad}}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void listUsers(benchmark::State& state, bool win2000, const QString& domain) {
    // One network for all runs: building 200,000 accounts is not what is measured.
    static testsupport::TestNetwork network(networkJson());
    modMain::SetEnvironment(false, win2000, QStringLiteral("WS01"));
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    cUsers users;
    for (auto _ : state) {
        users.EnumUsers(list, domain, QString(), true);
        if (list.ListCount() != kUsers) state.SkipWithError("wrong number of users listed");
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
}

void BM_EnumUsersQuery(benchmark::State& state) {
    listUsers(state, true, QStringLiteral("LDAP://DC=big,DC=example"));
}
void BM_EnumUsersLdapWalk(benchmark::State& state) {
    listUsers(state, false, QStringLiteral("LDAP://DC=big,DC=example"));
}
void BM_EnumUsersWinNt(benchmark::State& state) {
    listUsers(state, false, QStringLiteral("WinNT://HUGE"));
}

BENCHMARK(BM_EnumUsersQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnumUsersLdapWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnumUsersWinNt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Listing the users of a real domain of 10,000 users, each branch against the fastest way the
// server itself offers, measured in the same run: the query branch against an unpaged
// ldapsearch of the same attributes, the WinNT branch against NetUserEnum at level 0.
// scripts/dc/bench-realdomain starts the domain controller (DIRWARDEN_BENCH_DC) and runs it.
#include <benchmark/benchmark.h>
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>

#include "core/modMain.h"
#include "directory/Query.h"
#include "platform/adsi/netapi/NetApiSession.h"
#include "platform/adsi/realdomain/RealDomains.h"
#include "support/TestNetwork.h"
#include "ui/gui/QtListBox.h"
#include "users/cUsers.h"

namespace {

const QString kDomainNt = QStringLiteral("WinNT://SAMBA");
const QString kDomainLdap = QStringLiteral("LDAP://DC=samba,DC=example");

QString dcDir() {
    return qEnvironmentVariable("DIRWARDEN_BENCH_DC");
}

platform::realdomain::DomainSettings settings() {
    platform::realdomain::DomainSettings s;
    s.netbiosName = QStringLiteral("SAMBA");
    s.dnsName = QStringLiteral("samba.example");
    s.baseDn = QStringLiteral("DC=samba,DC=example");
    s.controller = QStringLiteral("127.0.0.1");
    s.uri = QStringLiteral("ldaps://127.0.0.1");
    s.caFile = dcDir() + QStringLiteral("/private/tls/ca.pem");
    s.auth = platform::realdomain::Authentication::PasswordFile;
    s.bindUser = QStringLiteral("Administrator@samba.example");
    s.passwordFile = dcDir() + QStringLiteral("/admin.pw");
    return s;
}

bool serve(benchmark::State& state) {
    if (dcDir().isEmpty()) {
        state.SkipWithError("no domain controller (scripts/dc/bench-realdomain)");
        return false;
    }
    static testsupport::TestNetwork network(QStringLiteral(R"({"domains": []})"));
    platform::realdomain::installRealDomains({settings()});
    return true;
}

double seconds(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e9;
}

// The server's unpaged answer to the query the Users window makes, as ldapsearch gets it.
void ldapsearchUnpaged() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LDAPTLS_CACERT"), dcDir() + QStringLiteral("/private/tls/ca.pem"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("ldapsearch"),
            {"-x", "-H", "ldaps://127.0.0.1", "-D", "Administrator@samba.example", "-y",
             dcDir() + "/admin.pw", "-b", "DC=samba,DC=example", "-LLL", "(objectCategory=person)",
             "sAMAccountName", "description", "name"});
    p.waitForFinished(120000);
}

int netUserEnumLevel0() {
    const QByteArray server = platform::netapi::prepareCall(settings());
    uint32_t resume = 0, status = 234;
    int names = 0;
    while (status == 234) {
        uint8_t* buffer = nullptr;
        uint32_t read = 0, total = 0;
        status = NetUserEnum(server.constData(), 0, FILTER_NORMAL_ACCOUNT, &buffer, UINT32_MAX,
                             &read, &total, &resume);
        names += int(read);
        if (buffer) NetApiBufferFree(buffer);
    }
    return names;
}

// Each iteration times the server's own way and the branch; the branch's time is what the
// benchmark reports, the ratio of the two is the figure to hold to its goal.
void compare(benchmark::State& state, bool win2000, const QString& domain,
             const std::function<void()>& limit, double goal) {
    if (!serve(state)) return;
    modMain::SetEnvironment(false, win2000, QStringLiteral("WS01"));
    QListWidget widget;
    ui::QtListBox list(&widget, true);
    cUsers users;
    double limitTotal = 0, oursTotal = 0;
    for (auto _ : state) {
        limitTotal += seconds(limit);
        const double ours = seconds([&] { users.EnumUsers(list, domain, QString(), true); });
        oursTotal += ours;
        state.SetIterationTime(ours);
    }
    state.counters["users"] = list.ListCount();
    state.counters["limit_ms"] = 1000 * limitTotal / double(state.iterations());
    state.counters["ratio"] = oursTotal / limitTotal;
    state.counters["goal"] = goal;
    state.SetLabel(oursTotal / limitTotal > goal ? "over its goal" : "within its goal");
}

// The query alone, rows read and dropped: what the platform adds to the server's time.
void BM_UserQueryVsUnpagedLdapsearch(benchmark::State& state) {
    if (!serve(state)) return;
    double limitTotal = 0, oursTotal = 0;
    int rows = 0;
    for (auto _ : state) {
        limitTotal += seconds(ldapsearchUnpaged);
        const double ours = seconds([&] {
            directory::Connection c;
            c.Provider = QStringLiteral("ADsDSOObject");
            c.Open();
            directory::Recordset r =
                c.Execute(QStringLiteral("Select sAMAccountName,Description,ADsPath,Name FROM '") +
                          kDomainLdap + QStringLiteral("' WHERE objectCategory = 'person'"));
            for (rows = 0; !r.isEOF(); r.MoveNext()) ++rows;
        });
        oursTotal += ours;
        state.SetIterationTime(ours);
    }
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 1000 * limitTotal / double(state.iterations());
    state.counters["ratio"] = oursTotal / limitTotal;
}

void BM_EnumUsersLdapVsUnpagedLdapsearch(benchmark::State& state) {
    compare(state, true, kDomainLdap, ldapsearchUnpaged, 1.0);
}

void BM_EnumUsersWinNtVsNetUserEnum0(benchmark::State& state) {
    compare(
        state, false, kDomainNt, [] { netUserEnumLevel0(); }, 1.2);
}

BENCHMARK(BM_UserQueryVsUnpagedLdapsearch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_EnumUsersLdapVsUnpagedLdapsearch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_EnumUsersWinNtVsNetUserEnum0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

// Listing the users of a real domain of 10,000 users, each branch against the fastest way the
// server itself offers, measured in the same run: the query branch against an unpaged
// ldapsearch of the same attributes, the WinNT branch against NetUserEnum at level 0; and the
// Services and Printers windows' listings of the controller's services and of a queue of
// 1,000 jobs against `net rpc service list` and `lpstat -o`. scripts/dc/bench-realdomain
// starts the domain controller (DIRWARDEN_BENCH_DC) and a print scheduler
// (DIRWARDEN_BENCH_CUPS) and runs it.
#include <benchmark/benchmark.h>
#include <stdbool.h>
#include <stdint.h>

#include <malloc.h>
#include <samba-4.0/netapi.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/HandOver.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/Query.h"
#include "platform/adsi/ldap/PagedSearch.h"
#include "platform/adsi/ldap/RealDomain.h"
#include "platform/adsi/netapi/NetApiSession.h"
#include "platform/adsi/realdomain/RealDomains.h"
#include "printers/cPrintJobs.h"
#include "services/cServices.h"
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
    const QString cups = qEnvironmentVariable("DIRWARDEN_BENCH_CUPS");
    if (!cups.isEmpty()) s.printPort = cups.section(u':', -1).toInt();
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
    ui::ListView widget;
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

// The numbers a fresh probe process prints on its one line; empty when it failed.
QList<double> probe(const char* name, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + QLatin1String(name),
        args);
    p.waitForFinished(120000);
    QList<double> numbers;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return numbers;
    for (const QByteArray& n : p.readAllStandardOutput().trimmed().split(' '))
        numbers.append(n.toDouble());
    return numbers;
}

// The program's configuration of the controller, in a folder of its own.
QString writeDomainsConf(const QTemporaryDir& config) {
    QDir().mkpath(config.filePath(QStringLiteral("dirwarden")));
    QFile file(config.filePath(QStringLiteral("dirwarden/domains.conf")));
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(QStringLiteral("[SAMBA]\ndns-name = samba.example\ncontroller = 127.0.0.1\n"
                              "uri = ldaps://127.0.0.1\nca-file = %1/private/tls/ca.pem\n"
                              "authentication = password-file\n"
                              "user = Administrator@samba.example\n"
                              "password-file = %1/admin.pw\n")
                   .arg(dcDir())
                   .toUtf8());
    return config.path();
}

// The WinNT listing from a fresh start, what the user waits for: each iteration runs a fresh
// process of the program's first listing and a fresh process of NetUserEnum at level 0. The
// figure is the listing itself, its connection set-up included, against NetUserEnum with its
// library's start and sign-in; the program loads its module at start-up, before any window,
// so the module's load is set beside the library's load on its own (load_ratio), and the two
// processes' whole times too (total_ratio).
void BM_FreshWinNtListingVsNetUserEnum0(benchmark::State& state) {
    if (dcDir().isEmpty()) {
        state.SkipWithError("no domain controller (scripts/dc/bench-realdomain)");
        return;
    }
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), writeDomainsConf(config));
    const QStringList limitArgs = {QStringLiteral("127.0.0.1"),
                                   QStringLiteral("Administrator@samba.example"),
                                   dcDir() + QStringLiteral("/admin.pw")};
    double limitLoad = 0, limitTotal = 0, oursLoad = 0, oursTotal = 0, users = 0;
    for (auto _ : state) {
        const QList<double> limit = probe("bench_fresh_netuserenum", limitArgs, env);
        const QList<double> ours = probe("bench_fresh_winnt", {}, env);
        if (limit.size() != 3 || ours.size() != 3) {
            state.SkipWithError("a probe failed");
            return;
        }
        limitLoad += limit[0];
        limitTotal += limit[1];
        oursLoad += ours[0];
        oursTotal += ours[1];
        users = ours[2];
        state.SetIterationTime((ours[1] - ours[0]) / 1000);
    }
    const double n = double(state.iterations());
    const double ratio = (oursTotal - oursLoad) / (limitTotal - limitLoad);
    state.counters["users"] = users;
    state.counters["limit_ms"] = (limitTotal - limitLoad) / n;
    state.counters["module_ms"] = oursLoad / n;
    state.counters["library_ms"] = limitLoad / n;
    state.counters["load_ratio"] = oursLoad / limitLoad;
    state.counters["total_ratio"] = oursTotal / limitTotal;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = 1.2;
    state.SetLabel(ratio > 1.2 ? "over its goal" : "within its goal");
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

// A peer tool run as a process of its own, its output dropped.
void run(const QString& program, const QStringList& args, const QString& cupsServer = {}) {
    QProcess p;
    if (!cupsServer.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
        p.setProcessEnvironment(env);
    }
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(120000);
}

QString adminPassword() {
    QFile f(dcDir() + QStringLiteral("/admin.pw"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The computer container the Services and Printers windows are handed for the controller.
core::Snapshot controllerChosen() {
    core::Snapshot s;
    s.DomainPath = kDomainNt;
    s.ComputerName = QStringLiteral("DC1");
    s.NtComputer = directory::ADsGetObject(kDomainNt + QStringLiteral("/DC1"));
    return s;
}

// Each iteration times the peer tool and the window's listing; the listing's time is what the
// benchmark reports, the ratio of the two is the figure to hold to its goal (1.2).
void comparePeer(benchmark::State& state, const std::function<void()>& peer,
                 const std::function<int(ui::QtListBox&)>& ours) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    double peerTotal = 0, oursTotal = 0;
    int rows = 0;
    for (auto _ : state) {
        peerTotal += seconds(peer);
        const double t = seconds([&] { rows = ours(list); });
        oursTotal += t;
        state.SetIterationTime(t);
    }
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 1000 * peerTotal / double(state.iterations());
    state.counters["ratio"] = oursTotal / peerTotal;
    state.counters["goal"] = 1.2;
    state.SetLabel(oursTotal / peerTotal > 1.2 ? "over its goal" : "within its goal");
}

void BM_EnumServicesVsNetRpcServiceList(benchmark::State& state) {
    if (!serve(state)) return;
    const QString user = QStringLiteral("Administrator%") + adminPassword();
    const core::Snapshot chosen = controllerChosen();
    comparePeer(
        state,
        [&] {
            run(QStringLiteral("net"), {"rpc", "service", "list", "-S", "127.0.0.1", "-U", user});
        },
        [&](ui::QtListBox& list) {
            list.Clear();
            services::ServiceNames names;
            cServices(chosen).EnumServices(list, kDomainNt, QStringLiteral("DC1"), names);
            return list.ListCount();
        });
}

// A queue of 1,000 jobs that bench-realdomain has sent to the paused queue Bench1.
void BM_EnumPrintJobsVsLpstat(benchmark::State& state) {
    const QString cups = qEnvironmentVariable("DIRWARDEN_BENCH_CUPS");
    if (cups.isEmpty()) {
        state.SkipWithError("no print scheduler (scripts/dc/bench-realdomain)");
        return;
    }
    if (!serve(state)) return;
    const core::Snapshot chosen = controllerChosen();
    comparePeer(
        state,
        [&] {
            run(QStringLiteral("lpstat"), {"-o", "Bench1"}, cups);
        },
        [&](ui::QtListBox& list) {
            cPrintJobs(chosen).EnumPrintJobs(list, kDomainNt, QStringLiteral("DC1"), false,
                                             QStringLiteral("Bench1"));
            return list.ListCount();
        });
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// What a listing holds while it runs, at two result sizes (1,000 and 10,000 users): streamed
// as Samba answers, and in pages of 1,000 as after a server's cap on unpaged answers. The
// figures to compare are the same for both sizes: entries held at most (a few streamed, a
// page in pages), the fingerprints kept to skip repeats (at most the server's page size), and
// the heap's high-water mark above its level before the listing (sampled every 64 entries).
void BM_ListingMemory(benchmark::State& state) {
    if (!serve(state)) return;
    const bool thousand = state.range(0) == 1000;
    const bool paged = state.range(1) != 0;
    const QString filter = thousand ? QStringLiteral("(sAMAccountName=load00*)")
                                    : QStringLiteral("(sAMAccountName=load*)");
    platform::ldap::RealDomain domain(settings());
    domain.connection().open();
    qsizetype rows = 0, held = 0, fingerprints = 0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        size_t most = before;
        {
            auto cursor = domain.connection().search(
                QStringLiteral("OU=Load,DC=samba,DC=example"), platform::ldap::SearchScope::Subtree,
                filter,
                {QStringLiteral("sAMAccountName"), QStringLiteral("description"),
                 QStringLiteral("name")},
                platform::ldap::LdapConnection::kPageSize, paged ? 1 : 0);
            platform::ldap::LdapEntry e;
            for (rows = 0; cursor->next(e); ++rows) {
                if (rows % 64 == 0) most = std::max(most, heapInUse());
            }
            const auto& search = static_cast<const platform::ldap::PagedSearch&>(*cursor);
            held = search.mostEntriesHeld();
            fingerprints = search.mostFingerprintsHeld();
        }
        peak = std::max(peak, most - before);
    }
    state.counters["rows"] = double(rows);
    state.counters["entries_held"] = double(held);
    state.counters["fingerprints"] = double(fingerprints);
    state.counters["heap_peak_kb"] = double(peak) / 1024;
}

BENCHMARK(BM_ListingMemory)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"users", "paged"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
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
BENCHMARK(BM_EnumServicesVsNetRpcServiceList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_EnumPrintJobsVsLpstat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FreshWinNtListingVsNetUserEnum0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

// The figures measured in processes of their own: start-up, and the Users window with the
// peak memory of the process that opened it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "table/Figures.h"
#include "table/Measure.h"

namespace benchtable {

namespace {

double runMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    const double ms = wallMs([&] {
        process.start(program, args);
        process.waitForFinished(60000);
    });
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("a probe failed: " + program.toStdString());
    return ms;
}

QString sibling(const char* name) {
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name);
}

// Milliseconds from the start of a start-up probe to the line it writes once its window is
// shown and drawn: what a user waits for. The end of the process, which nobody waits for,
// is not counted.
double shownMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    const double ms = wallMs([&] {
        process.start(program, args);
        while (!process.canReadLine() && process.waitForReadyRead(60000)) {
        }
    });
    const bool shown = process.canReadLine();
    process.waitForFinished(60000);
    if (!shown || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("a probe failed: " + program.toStdString());
    return ms;
}

// The fastest of many alternating starts of either side: other processes on the machine push
// single starts up by half as much again; on a shared virtual machine the ratio of thirty
// pairs' fastest moved by a fifth from one run of the table to the next, of eighty by a tenth.
std::pair<double, double> fastestStarts(const QString& dirwarden, const QStringList& limit,
                                        const QProcessEnvironment& env) {
    const QString bare = sibling("bench_startup_bare");
    double d = 1e300;
    double l = 1e300;
    for (int i = 0; i < 80; ++i) {
        l = std::min(l, shownMs(bare, limit, env));
        d = std::min(d, shownMs(dirwarden, {}, env));
    }
    return {d, l};
}

// One run of the Users window probe: what it listed and its figures.
struct ProbeRun {
    int listed = -1;
    double wall = 1e300;
    double cpu = 0;
    double peak = 1e300;
    double mapped = 0;
};

ProbeRun runUsersProbe(const QString& side, const QString& store, const QString& branch) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(sibling("bench_users_window"), {side, store, branch});
    process.waitForFinished(600000);
    const QStringList figures =
        QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(u' ');
    ProbeRun run;
    bool ok = process.exitStatus() == QProcess::NormalExit && figures.size() == 5;
    if (ok) {
        run.listed = figures[0].toInt(&ok);
        run.wall = figures[1].toDouble();
        run.cpu = figures[2].toDouble();
        run.peak = figures[3].toDouble();
        run.mapped = figures[4].toDouble();
    }
    if (!ok) throw std::runtime_error("the Users window probe failed");
    return run;
}

// The fastest run's times and the least peak of all runs.
void keepBest(ProbeRun& best, const ProbeRun& run) {
    const double peak = std::min(best.peak, run.peak);
    const double mapped = run.peak < best.peak ? run.mapped : best.mapped;
    if (run.wall < best.wall) best = run;
    best.peak = peak;
    best.mapped = mapped;
}

QString branchName(const QString& branch) {
    if (branch == QLatin1String("query")) return QStringLiteral("query branch");
    if (branch == QLatin1String("ldap")) return QStringLiteral("LDAP branch");
    return QStringLiteral("WinNT branch");
}

}  // namespace

void Figures::startUp() {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DIRWARDEN_NETWORK"), dir.filePath(QStringLiteral("network.db")));
    const QString dirwarden = sibling("bench_startup_dirwarden");
    runMs(dirwarden, {}, env);  // creates the demo network, which is not start-up
    auto [d, l] = fastestStarts(dirwarden, {}, env);
    m_table.add({QStringLiteral("start-up, demo network"),
                 d,
                 l,
                 Unit::Milliseconds,
                 {Goal::Kind::RatioAtMost, 1.2},
                 QString()});

    // A real domain configured (its controller never asked at start-up): the start costs
    // loading the module that serves it; the limit loads a stand-in linked to the same
    // libraries.
    QFile config(dir.filePath(QStringLiteral("config/dirwarden/domains.conf")));
    QDir().mkpath(dir.filePath(QStringLiteral("config/dirwarden")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("[CORP]\ndns-name = corp.example\ncontroller = 127.0.0.1\n") < 0)
        throw std::runtime_error("cannot write the domain configuration");
    config.close();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString module = sibling("bench_module_stand_in.so");
    auto [rd, rl] = fastestStarts(dirwarden, {module}, env);
    m_table.add({QStringLiteral("start-up, a real domain configured"),
                 rd,
                 rl,
                 Unit::Milliseconds,
                 {Goal::Kind::RatioAtMost, 1.2},
                 QStringLiteral("start-up")});
}

std::pair<double, double> importProcess(const QString& description, const QString& network) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(sibling("bench_import"), {description, network});
    process.waitForFinished(1800000);
    const QStringList figures =
        QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(u' ');
    bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
              figures.size() == 2;
    const double ms = ok ? figures[0].toDouble(&ok) : 0;
    const double mb = ok ? figures[1].toDouble(&ok) : 0;
    if (!ok) throw std::runtime_error("the import probe failed");
    return {ms, mb};
}

void Figures::usersWindow(const BuiltStore& store, int n, Order order) {
    const int runs = n >= 1000000 ? 2 : runsFor(n);
    // A million users: what a user waits for has a bound of its own, whatever the limit.
    const Goal open =
        n >= 1000000 ? Goal{Goal::Kind::ValueBelow, 1000} : Goal{Goal::Kind::RatioAtMost, 1.2};
    for (const QString& branch :
         {QStringLiteral("query"), QStringLiteral("ldap"), QStringLiteral("winnt")}) {
        if (branch == QLatin1String("ldap") && order != Order::InOrder) continue;
        ProbeRun d;
        ProbeRun l;
        for (int i = 0; i < runs; ++i) {
            keepBest(l, runUsersProbe(QStringLiteral("bare"), store.path, branch));
            keepBest(d, runUsersProbe(QStringLiteral("dirwarden"), store.path, branch));
        }
        if (d.listed != n || l.listed != n)
            throw std::runtime_error("the Users window listed the wrong number of entries");
        add(QStringLiteral("Users window, ") + branchName(branch), n, order, d.wall, l.wall, open,
            {d.cpu, l.cpu});
        if (n < 100000 || order != Order::InOrder) continue;
        const QString figure = QStringLiteral("peak memory, Users window, %1, %2 users")
                                   .arg(branchName(branch), countText(n));
        const Goal memory =
            n >= 1000000 ? Goal{Goal::Kind::ValueBelow, 300} : Goal{Goal::Kind::RatioAtMost, 2.0};
        m_table.add(
            {figure, d.peak, l.peak, Unit::Megabytes, memory, QStringLiteral("peak memory")});
        // The store is read through a memory map: its pages count as resident while mapped,
        // though they are the kernel's file cache, which reading the file fills as well.
        m_table.add({figure + QStringLiteral(", mapped store not counted"), d.peak - d.mapped,
                     l.peak - l.mapped, Unit::Megabytes, memory, QStringLiteral("peak memory")});
    }
}

}  // namespace benchtable

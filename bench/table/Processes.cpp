// The figures measured in processes of their own: start-up, and the peak memory of a
// process that lists 100,000 users.
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <cstdio>

#include "core/modMain.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "support/HandOvers.h"
#include "table/Figures.h"
#include "table/Measure.h"
#include "table/Peak.h"
#include "ui/Services.h"
#include "users/frmUsers.h"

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

// The peak resident size of this process so far, in megabytes.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// What of the store file is mapped into this process and resident, in megabytes: pages of the
// kernel's file cache, shared and dropped at will, which the peak above counts.
double mappedStoreMegabytes(const QString& storePath) {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly)) return 0;
    const QByteArray path = storePath.toUtf8();
    bool inStore = false;
    double kb = 0;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.isEmpty() && line.contains('-') && !line.endsWith(" kB") && line.contains(' '))
            inStore = line.endsWith(path);
        else if (inStore && line.startsWith("Rss:"))
            kb += line.mid(4).trimmed().split(' ').first().toDouble();
    }
    return kb / 1024.0;
}

class SilentUi final : public ui::UiHook {
  public:
    void message(const QString&) override {}
    bool question(const QString&, ui::QuestionIcon) override { return false; }
    int runModal(QDialog&) override { return 0; }
};

// {peak resident memory, the part of it that is the mapped store file}
std::pair<double, double> probePeak(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(), QStringList{"--peak"} + args);
    process.waitForFinished(120000);
    const QStringList figures =
        QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(u' ');
    bool ok = figures.size() == 2;
    const double peak = ok ? figures[0].toDouble(&ok) : 0;
    const double mapped = ok ? figures[1].toDouble(&ok) : 0;
    if (!ok) throw std::runtime_error("the memory probe failed");
    return {peak, mapped};
}

}  // namespace

void Figures::startUp() {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DIRWARDEN_NETWORK"), dir.filePath(QStringLiteral("network.db")));
    const QString dirwarden = sibling("bench_startup_dirwarden");
    const QString bare = sibling("bench_startup_bare");
    runMs(dirwarden, {}, env);  // creates the demo network, which is not start-up
    // A start takes some 20 ms, and other processes on the machine push single starts up by
    // half as much again: the fastest of many pairs is the steadier figure on both sides.
    auto [d, l] = bestOfPairs(
        30, [&] { runMs(dirwarden, {}, env); }, [&] { runMs(bare, {}, env); }, true);
    m_table.add({QStringLiteral("start-up, demo network"),
                 d,
                 l,
                 Unit::Milliseconds,
                 {Goal::Kind::RatioAtMost, 1.2},
                 QString()});
}

void Figures::peakMemory(const BuiltStore& store, int n) {
    const auto [d, mapped] =
        probePeak({QStringLiteral("dirwarden"), store.path, QString::number(n)});
    const double l = probePeak({QStringLiteral("bare"), QString(), QString::number(n)}).first;
    const Goal goal{Goal::Kind::RatioAtMost, 2.0};
    m_table.add({QStringLiteral("peak memory, %1 users listed").arg(countText(n)), d, l,
                 Unit::Megabytes, goal, QStringLiteral("peak memory")});
    // The store is read through a memory map: its pages count as resident while mapped,
    // though they are the kernel's file cache, which reading the file would fill as well.
    m_table.add(
        {QStringLiteral("peak memory, %1 users listed, mapped store not counted").arg(countText(n)),
         d - mapped, l, Unit::Megabytes, goal, QStringLiteral("peak memory")});
}

int peakProbe(const QStringList& args) {
    if (args.size() < 3) return 2;
    const int n = args[2].toInt();
    SilentUi silent;
    ui::setHook(&silent);
    QListWidget list;
    if (args[0] == QLatin1String("dirwarden")) {
        platform::installEmbeddedNetwork(args[1]);
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        frmUsers& window = frmUsers::open(
            nullptr,
            testsupport::handOverFor(QStringLiteral("LDAP://DC=big,DC=example"), QString(), true));
        QCoreApplication::processEvents();
        if (window.lstUsers->count() != n) return 1;
    } else {
        list.show();
        QStringList names = userPathsInQueryOrder(n, Order::InOrder);
        list.addItems(names);
        names = QStringList();
        list.setCurrentRow(0);
        QCoreApplication::processEvents();
    }
    const QString store = args[0] == QLatin1String("dirwarden") ? args[1] : QString();
    std::printf("%.1f %.1f\n", peakMegabytes(),
                store.isEmpty() ? 0.0 : mappedStoreMegabytes(store));
    std::fflush(stdout);
    delete frmUsers::current();
    ui::setHook(nullptr);
    return 0;
}

}  // namespace benchtable

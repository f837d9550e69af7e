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
    const double ms = timeMs([&] {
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

class SilentUi final : public ui::UiHook {
  public:
    void message(const QString&) override {}
    bool question(const QString&, ui::QuestionIcon) override { return false; }
    int runModal(QDialog&) override { return 0; }
};

double probePeak(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(), QStringList{"--peak"} + args);
    process.waitForFinished(120000);
    bool ok = false;
    const double mb = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok) throw std::runtime_error("the memory probe failed");
    return mb;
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
    auto [d, l] = bestOfPairs(
        10, [&] { runMs(dirwarden, {}, env); }, [&] { runMs(bare, {}, env); });
    m_table.add({QStringLiteral("start-up, demo network"),
                 d,
                 l,
                 Unit::Milliseconds,
                 {Goal::Kind::RatioAtMost, 1.2},
                 QString()});
}

void Figures::peakMemory(const BuiltStore& store, int n) {
    const double d = probePeak({QStringLiteral("dirwarden"), store.path, QString::number(n)});
    const double l = probePeak({QStringLiteral("bare"), QString(), QString::number(n)});
    m_table.add({QStringLiteral("peak memory, %1 users listed").arg(countText(n)),
                 d,
                 l,
                 Unit::Megabytes,
                 {Goal::Kind::RatioAtMost, 2.0},
                 QString()});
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
    std::printf("%.1f\n", peakMegabytes());
    std::fflush(stdout);
    delete frmUsers::current();
    ui::setHook(nullptr);
    return 0;
}

}  // namespace benchtable

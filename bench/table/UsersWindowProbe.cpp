// What a user waits for when pressing Users, as a process of its own started for the one
// press: "dirwarden <store> <branch>" opens the Users window on the store as the program
// does, "bare <store> <branch>" steps through the same listing's SQL and hands the texts to a
// bare list widget. Either prints the wall time from the press to the last entry listed,
// the main thread's processor time over the same span, the process's peak resident size
// and the part of it that is the mapped store (milliseconds, megabytes).
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/modMain.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/LinuxSystemServices.h"
#include "support/HandOvers.h"
#include "table/Measure.h"
#include "table/RawStore.h"
#include "ui/Services.h"
#include "ui/gui/QtToolkit.h"
#include "users/frmUsers.h"

namespace {

using benchtable::RawStore;

class SilentUi final : public ui::UiHook {
  public:
    void message(const QString&) override {}
    bool question(const QString&, ui::QuestionIcon) override { return false; }
    int runModal(QDialog&) override { return 0; }
};

double statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() /
                   1024.0;
    }
    return 0;
}

// What of the store file is mapped into this process and resident: the kernel's file cache,
// which the peak counts while the map lasts.
double mappedMegabytes(const QString& storePath) {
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

RawStore::Listing listingOf(const QString& branch) {
    if (branch == QLatin1String("winnt")) return RawStore::Listing::WinNtUsers;
    if (branch == QLatin1String("ldap")) return RawStore::Listing::LdapUsersContainer;
    return RawStore::Listing::UsersQuery;
}

// What the program has done by the time a user can press Users: the network opened and the
// environment read, at start-up.
void startProgram(const QString& store, const QString& branch) {
    platform::installEmbeddedNetwork(store);
    modMain::SetEnvironment(false, branch == QLatin1String("query"), QStringLiteral("WS01"));
}

// The Users window as the main window opens it at the press, with the hand-over it makes.
int openUsersWindow(const QString& branch) {
    const QString domain = branch == QLatin1String("winnt")
                               ? QStringLiteral("WinNT://BIG")
                               : QStringLiteral("LDAP://DC=big,DC=example");
    const core::HandOver handOver = testsupport::handOverFor(domain, QString(), true);
    frmUsers& window = frmUsers::open(nullptr, handOver);
    QCoreApplication::processEvents();
    return window.lstUsers->count();
}

int fillBareList(RawStore& raw, const QString& branch, QListWidget& list) {
    list.setUniformItemSizes(true);
    list.addItems(raw.listedTexts(listingOf(branch)));
    list.show();
    list.setCurrentRow(0);
    QCoreApplication::processEvents();
    return list.count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) return 2;
    const bool dirwarden = args[0] == QLatin1String("dirwarden");
    if (dirwarden) {
        ui::installQtToolkit();
        platform::win32::installSystemServices();
    }
    SilentUi silent;
    ui::setHook(&silent);
    QListWidget bare;
    // Either side opens the store before the press, as the program does at start-up.
    std::optional<RawStore> raw;
    if (dirwarden)
        startProgram(args[1], args[2]);
    else
        raw.emplace(args[1], false);
    int listed = 0;
    const double cpuStart = benchtable::threadSeconds();
    const double wall = benchtable::wallMs(
        [&] { listed = dirwarden ? openUsersWindow(args[2]) : fillBareList(*raw, args[2], bare); });
    const double cpu = (benchtable::threadSeconds() - cpuStart) * 1e3;
    std::printf("%d %.2f %.2f %.1f %.1f\n", listed, wall, cpu, statusMegabytes("VmHWM:"),
                mappedMegabytes(args[1]));
    std::fflush(stdout);
    // The end of the process frees the rest: what a user waits for has been measured.
    std::_Exit(0);
}

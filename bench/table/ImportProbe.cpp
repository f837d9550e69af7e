// An import as the command line makes one, in a process of its own: "<description> <network>"
// creates the network file from the description file and prints the wall time it took and
// the process's peak resident size (milliseconds, megabytes).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"

namespace {

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) return 2;
    QElapsedTimer timer;
    timer.start();
    try {
        platform::importNetworkFile(args[0], args[1]);
    } catch (const directory::DirError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    std::printf("%.1f %.1f\n", double(timer.nsecsElapsed()) / 1e6, peakMegabytes());
    std::fflush(stdout);
    std::_Exit(0);
}

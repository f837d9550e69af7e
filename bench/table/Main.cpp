// The ratio table: every speed figure of Dirwarden beside its limit, measured in the same
// run, at 1,000, 10,000 and 100,000 entries, over stores whose names arrive in order and
// scattered. "--million" adds 1,000,000 entries; "--sizes 1000,10000" measures the sizes
// given; "--import-only" measures the import figures alone (and their growth), for work on
// the import; "--start-up-only" the two start-up rows alone, for work on the start.
#include <QApplication>
#include <cstdio>
#include <stdexcept>

#include "directory/DirError.h"
#include "platform/win32/LinuxSystemServices.h"
#include "table/Figures.h"
#include "ui/gui/QtToolkit.h"

using namespace benchtable;

namespace {

std::vector<int> sizesFrom(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--sizes"));
    if (at < 0 || at + 1 >= args.size()) {
        if (args.contains(QStringLiteral("--million"))) return {1000, 10000, 100000, 1000000};
        return {1000, 10000, 100000};
    }
    std::vector<int> sizes;
    for (const QString& s : args[at + 1].split(u',')) sizes.push_back(s.toInt());
    return sizes;
}

void measure(const std::vector<int>& sizes, bool importOnly, Table& table) {
    Figures figures(table);
    for (int n : sizes) {
        for (Order order : {Order::InOrder, Order::Scattered}) {
            std::fprintf(stderr, "building %d users, %s\n", n, qPrintable(orderName(order)));
            const BuiltStore store = buildStore(n, order);
            figures.import(store, n, order);
            if (importOnly) continue;
            figures.onStore(store, n, order);
            figures.usersWindow(store, n, order);
            figures.listFill(n, order);
        }
    }
    if (!importOnly) figures.startUp();
    figures.growth();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes would bury the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    ui::installQtToolkit();
    platform::win32::installSystemServices();
    Table table;
    try {
        if (args.contains(QLatin1String("--start-up-only")))
            Figures(table).startUp();
        else
            measure(sizesFrom(args), args.contains(QLatin1String("--import-only")), table);
    } catch (const directory::DirError& e) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    table.print();
    std::printf("%d of the goals missed\n", table.missed());
    return 0;
}

// The Users window's WinNT listing in a fresh process, as the program's first listing of a
// real domain runs: the module loaded from beside the program for the configuration of
// XDG_CONFIG_HOME, then the listing, which sets up its connection itself. Prints the
// milliseconds from the start of main to the module served and to the list filled, and the
// count of entries.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "core/modMain.h"
#include "platform/RealDomainModule.h"
#include "support/ListBoxDouble.h"
#include "users/cUsers.h"

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QCoreApplication app(argc, argv);
    platform::installConfiguredRealDomains("bench_fresh_winnt");
    const double served = double(clock.nsecsElapsed()) / 1e6;
    modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
    testsupport::ListBoxDouble list;
    cUsers users;
    users.EnumUsers(list, QStringLiteral("WinNT://SAMBA"), QString(), true);
    const double listed = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%.3f %.3f %d\n", served, listed, list.ListCount());
    return list.ListCount() > 0 ? 0 : 1;
}

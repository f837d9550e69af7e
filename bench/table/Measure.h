#pragma once
// Timing for the table: each side runs several times, the two sides taking turns so that a
// busy machine slows both alike, and the fastest run of each counts. What runs in this
// process is timed by the processor time of its thread, which other work on a shared machine
// disturbs far less than the clock on the wall; imports (which wait for the disk) and
// start-up (another process) are timed by the wall clock.
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <utility>

namespace benchtable {

inline int runsFor(int n) {
    return n <= 1000 ? 7 : (n <= 10000 ? 5 : 3);
}

template <typename F>
double wallMs(F&& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <typename F>
double timeMs(F&& f) {
    const double start = threadSeconds();
    f();
    return (threadSeconds() - start) * 1e3;
}

// {Dirwarden, limit}, each the fastest of runs.
template <typename D, typename L>
std::pair<double, double> bestOfPairs(int runs, D&& dirwarden, L&& limit, bool wall = false) {
    double d = 1e300;
    double l = 1e300;
    for (int i = 0; i < runs; ++i) {
        l = std::min(l, wall ? wallMs(limit) : timeMs(limit));
        d = std::min(d, wall ? wallMs(dirwarden) : timeMs(dirwarden));
    }
    return {d, l};
}

}  // namespace benchtable

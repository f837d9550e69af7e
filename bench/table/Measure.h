#pragma once
// Timing for the table: each side runs several times, the two sides taking turns so that a
// busy machine slows both alike, and the fastest run of each counts.
#include <QElapsedTimer>
#include <algorithm>
#include <utility>

namespace benchtable {

inline int runsFor(int n) {
    return n <= 1000 ? 7 : (n <= 10000 ? 5 : 3);
}

template <typename F>
double timeMs(F&& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

// {Dirwarden, limit}, each the fastest of runs.
template <typename D, typename L>
std::pair<double, double> bestOfPairs(int runs, D&& dirwarden, L&& limit) {
    double d = 1e300;
    double l = 1e300;
    for (int i = 0; i < runs; ++i) {
        l = std::min(l, timeMs(limit));
        d = std::min(d, timeMs(dirwarden));
    }
    return {d, l};
}

}  // namespace benchtable

// Filling a sorted list box in one step, beside a bare list widget given the same names
// already sorted: the list fill of the ratio table, one size and order at a time, for a
// profiler.
#include <benchmark/benchmark.h>

#include <QListWidget>
#include <algorithm>
#include <ctime>

#include "ui/ListFill.h"
#include "ui/ListOrder.h"
#include "ui/gui/QtListBox.h"

namespace {

// As the ratio table names them: in order, or scattered by a prime stride.
QStringList names(int n, bool scattered) {
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int k = scattered ? int((int64_t(i) * 7919) % n) : i;
        out.append(QStringLiteral("LDAP://CN=User %1,CN=Users,DC=big,DC=example")
                       .arg(k, 6, 10, QLatin1Char('0')));
    }
    return out;
}

int dirwardenFill(const QStringList& arriving) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    {
        ui::ListFill fill(list);
        for (const QString& name : arriving) fill.add(name);
    }
    return list.ListCount();
}

int bareFill(const QStringList& sorted) {
    QListWidget widget;
    widget.addItems(sorted);
    return widget.count();
}

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The two sides take turns, so that a busy machine slows both alike; the fastest of each
// counts, as in the ratio table.
void BM_ListFill(benchmark::State& state) {
    const QStringList arriving = names(int(state.range(0)), state.range(1) != 0);
    QStringList sorted = arriving;
    sorted.sort(Qt::CaseInsensitive);
    double dirwarden = 1e300;
    double bare = 1e300;
    for (auto _ : state) {
        double start = threadMs();
        benchmark::DoNotOptimize(bareFill(sorted));
        bare = std::min(bare, threadMs() - start);
        start = threadMs();
        benchmark::DoNotOptimize(dirwardenFill(arriving));
        dirwarden = std::min(dirwarden, threadMs() - start);
    }
    state.counters["dirwarden_ms"] = dirwarden;
    state.counters["bare_ms"] = bare;
    state.counters["ratio"] = dirwarden / bare;
}

// The order alone, for entries as the ratio table hands them over.
void BM_SortedOrder(benchmark::State& state) {
    ui::ListEntries entries;
    for (const QString& name : names(int(state.range(0)), state.range(1) != 0)) entries.add(name);
    const qsizetype shared = entries.arrival.inOrder() ? 0 : entries.arrival.shared();
    for (auto _ : state) benchmark::DoNotOptimize(ui::sortedOrder(entries.texts, shared));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 10000, 100000}) {
        for (int scattered : {0, 1}) b->Args({n, scattered});
    }
    b->ArgNames({"n", "scattered"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ListFill)->Apply(sizes);
BENCHMARK(BM_SortedOrder)->Apply(sizes);

}  // namespace

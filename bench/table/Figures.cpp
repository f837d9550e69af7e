#include "table/Figures.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/adsi/embedded/Store.h"
#include "table/Measure.h"
#include "table/RawStore.h"

namespace benchtable {

QString countText(int n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
}

void Figures::add(const QString& figure, int n, Order order, double dirwarden, double limit,
                  Goal goal, std::pair<double, double> cpu) {
    const QString name = figure + QStringLiteral(", ") + orderName(order);
    m_samples.push_back({name, n, dirwarden, limit});
    Line line{QStringLiteral("%1, %2 %3").arg(figure, countText(n), orderName(order)),
              dirwarden,
              limit,
              Unit::Milliseconds,
              goal,
              figure,
              cpu.first,
              cpu.second};
    m_table.add(line);
}

void Figures::import(const BuiltStore& store, int n, Order order) {
    // The description as a file, imported as the command line imports it.
    const QString description = store.dir->filePath(QStringLiteral("description.json"));
    {
        QFile file(description);
        if (!file.open(QIODevice::WriteOnly) || file.write(store.json.toUtf8()) < 0)
            throw std::runtime_error("cannot write the description");
    }
    const double megabytes = double(QFileInfo(description).size()) / (1024.0 * 1024.0);
    double wall = 1e300;
    double peak = 1e300;
    double limit = 1e300;
    for (int i = 0; i < (n > 10000 ? 1 : 3); ++i) {
        QTemporaryDir dir;
        const auto [ms, mb] = importProcess(description, dir.filePath(QStringLiteral("n.db")));
        wall = std::min(wall, ms);
        peak = std::min(peak, mb);
        const QString empty = dir.filePath(QStringLiteral("empty.db"));
        platform::embedded::Store::create(empty);
        limit = std::min(limit, rawImportMs(store.path, empty));
    }
    add(QStringLiteral("import"), n, order, wall, limit, {Goal::Kind::RatioAtMost, 1.2});
    if (n < 100000 || order != Order::InOrder) return;
    // Bounded by what one batch of objects takes, whatever the description's size (the
    // limit column gives that size).
    m_table.add({QStringLiteral("peak memory, import, %1 users").arg(countText(n)), peak, megabytes,
                 Unit::Megabytes, Goal{Goal::Kind::ValueBelow, 100},
                 QStringLiteral("peak memory")});
}

void Figures::growth() {
    std::map<QString, std::vector<Sample>> byFigure;
    for (const Sample& s : m_samples) byFigure[s.figure].push_back(s);
    for (auto& [figure, samples] : byFigure) {
        if (samples.size() < 2) continue;
        std::sort(samples.begin(), samples.end(),
                  [](const Sample& a, const Sample& b) { return a.n < b.n; });
        const Sample& small = samples[samples.size() - 2];
        const Sample& large = samples.back();
        const double steps = std::log(double(large.n) / small.n);
        const double limitGrowth = std::log(large.limit / small.limit) / steps;
        // Fixed costs flatter the small size; a step must not grow faster than linearly
        // beyond what the limit itself does. Where the limit grows faster than linearly (a
        // bare list given 100,000 names in scattered memory waits for the memory), the same
        // slack is allowed over the limit's own growth, which the next column shows.
        m_table.add({QStringLiteral("growth %1 -> %2: %3")
                         .arg(countText(small.n), countText(large.n), figure),
                     std::log(large.dirwarden / small.dirwarden) / steps,
                     limitGrowth,
                     Unit::Exponent,
                     {Goal::Kind::ExponentAtMost, std::max(1.0, limitGrowth) + 0.15},
                     QStringLiteral("growth")});
    }
}

}  // namespace benchtable

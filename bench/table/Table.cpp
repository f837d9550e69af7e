/*
 * Collects benchmark lines and prints them as one table, judging each against its goal. Lines go
 * in through add, which settles their group and reports progress on stderr, so stdout carries just
 * the table. print and missed both ask Line::met for the verdict, so the printed word and the
 * count of misses agree.
 */
#include "table/Table.h"

#include <QStringList>
#include <cstdio>

namespace benchtable {

namespace {

// Two decimals below 10 ms and one from there on: 9.5 gives "9.50 ms", 12.34 gives "12.3 ms".
QString value(double v, Unit unit) {
    switch (unit) {
        case Unit::Milliseconds:
            return v < 10 ? QString::number(v, 'f', 2) + QStringLiteral(" ms")
                          : QString::number(v, 'f', 1) + QStringLiteral(" ms");
        case Unit::Megabytes:
            return QString::number(v, 'f', 1) + QStringLiteral(" MB");
        case Unit::Exponent:
            return QStringLiteral("n^") + QString::number(v, 'f', 2);
    }
    return QString();
}

QString goalText(const Line& line) {
    switch (line.goal.kind) {
        case Goal::Kind::RatioAtMost:
            return QStringLiteral("<= %1x").arg(line.goal.bound, 0, 'f', 2);
        case Goal::Kind::ValueBelow:
            return QStringLiteral("< %1").arg(value(line.goal.bound, line.unit));
        case Goal::Kind::ExponentAtMost:
            return QStringLiteral("<= n^%1").arg(line.goal.bound, 0, 'f', 2);
    }
    return QString();
}

void printRow(const QString& a, const QString& b, const QString& c, const QString& d,
              const QString& e, const QString& f, const QString& g) {
    // The widths are minimums: a longer text is not cut but pushes the rest of its row to the
    // right.
    std::printf("%-62s %12s %12s %7s %11s  %-7s %s\n", qPrintable(a), qPrintable(b), qPrintable(c),
                qPrintable(d), qPrintable(e), qPrintable(f), qPrintable(g));
}

QString cpuText(const Line& l) {
    if (l.dirwardenCpu < 0) return QString();
    return value(l.dirwardenCpu, Unit::Milliseconds) + QStringLiteral(" / ") +
           value(l.limitCpu, Unit::Milliseconds);
}

void printLine(const Line& l) {
    // An exponent has no ratio to show, and a limit of zero or less would make the division
    // meaningless, so both print a dash.
    const QString ratio = l.unit == Unit::Exponent || l.limit <= 0
                              ? QStringLiteral("-")
                              : QString::number(l.dirwarden / l.limit, 'f', 2) + u'x';
    printRow(l.figure, value(l.dirwarden, l.unit), value(l.limit, l.unit), ratio, goalText(l),
             l.met() ? QStringLiteral("met") : QStringLiteral("MISSED"), cpuText(l));
}

}  // namespace

bool Line::met() const {
    switch (goal.kind) {
        case Goal::Kind::RatioAtMost:
            // A limit of zero or less counts as missed. The ratio is compared unrounded: 1.204
            // against a bound of 1.2 misses, though the row shows 1.20x beside <= 1.20x.
            return limit > 0 && dirwarden / limit <= goal.bound;
        case Goal::Kind::ValueBelow:
            return dirwarden < goal.bound;
        case Goal::Kind::ExponentAtMost:
            return dirwarden <= goal.bound;
    }
    return false;
}

void Table::add(Line line) {
    // Must be settled before the line is stored, since print matches on the group alone. A figure
    // without a comma becomes its own group.
    if (line.group.isEmpty()) line.group = line.figure.section(u',', 0, 0);
    std::fprintf(stderr, "measured %s\n", qPrintable(line.figure));
    m_lines.push_back(std::move(line));
}

void Table::print() const {
    printRow(QStringLiteral("figure"), QStringLiteral("Dirwarden"), QStringLiteral("limit"),
             QStringLiteral("ratio"), QStringLiteral("goal"), QString(),
             QStringLiteral("thread CPU (Dirwarden / limit)"));
    // Lines added with groups A, B, A print as A, A, B, keeping the order of adding within a
    // group.
    QStringList groups;
    for (const Line& l : m_lines) {
        if (!groups.contains(l.group)) groups.append(l.group);
    }
    for (const QString& group : groups) {
        for (const Line& l : m_lines) {
            if (l.group == group) printLine(l);
        }
    }
    std::fflush(stdout);
}

int Table::missed() const {
    int n = 0;
    for (const Line& l : m_lines) n += l.met() ? 0 : 1;
    return n;
}

}  // namespace benchtable

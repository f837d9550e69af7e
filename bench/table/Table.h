#pragma once
// The one table the benchmarks print: a figure, what Dirwarden took, the limit measured in
// the same run, their ratio, the goal and whether it was met.
#include <QString>
#include <vector>

namespace benchtable {

enum class Unit { Milliseconds, Megabytes, Exponent };

struct Goal {
    enum class Kind { RatioAtMost, ValueBelow, ExponentAtMost } kind;
    double bound;
};

struct Line {
    QString figure;
    double dirwarden = 0;
    double limit = 0;
    Unit unit = Unit::Milliseconds;
    Goal goal{Goal::Kind::RatioAtMost, 1.2};
    // Lines of one group print together, groups in the order they first appear; by default
    // the figure up to its first comma.
    QString group;
    // The main thread's processor time of each side, where the figures are wall times that a
    // loaded machine stretches; negative for none.
    double dirwardenCpu = -1;
    double limitCpu = -1;
    bool met() const;
};

class Table {
  public:
    void add(Line line);
    void print() const;
    int missed() const;

  private:
    std::vector<Line> m_lines;
};

}  // namespace benchtable

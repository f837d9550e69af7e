#pragma once
// The figures of the ratio table, each measured against its limit in the same run.
#include <utility>
#include <vector>

#include "table/Networks.h"
#include "table/Table.h"

namespace benchtable {

// The results that the growth lines compare across sizes, by figure name.
struct Sample {
    QString figure;
    int n;
    double dirwarden;
    double limit;
};

class Figures {
  public:
    explicit Figures(Table& table) : m_table(table) {}

    // Enumerations, the users query, the list fill and the Users window over one store.
    void onStore(const BuiltStore& store, int n, Order order);
    void listFill(int n, Order order);
    void import(const BuiltStore& store, int n, Order order);
    void startUp();
    // The Users window in each of its branches, each run a process of its own started for
    // the press, beside a bare list filled from the same SQL; its peak memory with it.
    void usersWindow(const BuiltStore& store, int n, Order order);
    // n^k from the two largest sizes of every figure measured at several.
    void growth();

  private:
    void add(const QString& figure, int n, Order order, double dirwarden, double limit, Goal goal,
             std::pair<double, double> cpu = {-1, -1});

    Table& m_table;
    std::vector<Sample> m_samples;
};

QString countText(int n);

// An import in a process of its own: {wall milliseconds, peak resident megabytes}.
std::pair<double, double> importProcess(const QString& description, const QString& network);

}  // namespace benchtable

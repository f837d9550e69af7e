/*
 * Keeps entries and their numbers in memory, in two parallel containers that grow and empty
 * together, so that an operation's listing can be read back without a widget.
 */
#pragma once
// A ListBox without widgets, for testing operations classes.
#include <QStringList>
#include <vector>

#include "ui/ListBox.h"

namespace testsupport {

class ListBoxDouble final : public ui::ListBox {
  public:
    void Clear() override {
        items.clear();
        data.clear();
        index = -1;
    }
    // Appends without sorting; the number of a new entry starts at 0.
    int AddItem(const QString& text) override {
        items.append(text);
        data.push_back(0);
        return static_cast<int>(items.size()) - 1;
    }
    int ListCount() const override { return static_cast<int>(items.size()); }
    QString List(int i) const override { return items.value(i); }
    // Positions out of range read as 0 here and as an empty text in List, and SetItemData ignores
    // them.
    long ItemData(int i) const override { return i >= 0 && i < ListCount() ? data[i] : 0; }
    void SetItemData(int i, long d) override {
        if (i >= 0 && i < ListCount()) data[i] = d;
    }
    int ListIndex() const override { return index; }
    void SetListIndex(int i) override { index = i; }

    QStringList items;
    std::vector<long> data;
    int index = -1;
};

}  // namespace testsupport

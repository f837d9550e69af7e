#pragma once
// The list box the operations classes fill: they never touch widgets, only this.
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/ListOrder.h"
#include "ui/TextList.h"

namespace ui {

// The entries of one bulk fill: their texts in the order they came and, once any entry has
// item data, the item data of each. The texts are kept as the list keeps them, so that
// handing them over copies none.
struct ListEntries {
    TextList texts;
    std::vector<long> data;
    ArrivalOrder arrival;

    void add(const QString& text, long itemData = 0) {
        if (itemData != 0 || !data.empty()) {
            data.resize(size_t(texts.size()), 0);
            data.push_back(itemData);
        }
        texts.append(text);
        arrival.noteLast(texts);
    }
    long dataOf(qsizetype i) const { return data.empty() ? 0 : data[size_t(i)]; }
};

class ListBox {
  public:
    virtual ~ListBox() = default;
    virtual void Clear() = 0;
    // Appends an entry (sorted lists place it in order) and returns its index.
    virtual int AddItem(const QString& text) = 0;
    virtual int ListCount() const = 0;
    virtual QString List(int index) const = 0;
    virtual long ItemData(int index) const = 0;
    virtual void SetItemData(int index, long data) = 0;
    // The selected entry, -1 for none.
    virtual int ListIndex() const = 0;
    virtual void SetListIndex(int index) = 0;

    // Adds many entries in one step, each keeping its item data; a sorted list places them
    // as AddItem would place them one by one. A list of widgets overrides this: adding one
    // entry at a time costs it far more.
    virtual void AddItems(ListEntries entries) {
        for (qsizetype i = 0; i < entries.texts.size(); ++i) {
            const int row = AddItem(entries.texts[i].toString());
            if (entries.dataOf(i) != 0) SetItemData(row, entries.dataOf(i));
        }
    }
};

}  // namespace ui

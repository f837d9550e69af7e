#pragma once
// The list box the operations classes fill: they never touch widgets, only this.
#include <QString>
#include <vector>

namespace ui {

// One entry of a bulk fill: its text and its item data.
struct ListEntry {
    QString text;
    long data = 0;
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
    virtual void AddItems(std::vector<ListEntry> entries) {
        for (const ListEntry& entry : entries) {
            const int row = AddItem(entry.text);
            if (entry.data != 0) SetItemData(row, entry.data);
        }
    }
};

}  // namespace ui

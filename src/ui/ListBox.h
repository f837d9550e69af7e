#pragma once
// The list box the operations classes fill: they never touch widgets, only this.
#include <QString>

namespace ui {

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
};

}  // namespace ui

#pragma once
// ListBox over a list view, optionally sorted the way a sorted list box sorts (without regard
// to case). The entries live in the view's rows; this only reads and fills them, so that a
// window may make one for a single listing.
#include "ui/ListBox.h"
#include "ui/gui/ListView.h"

namespace ui {

class QtListBox final : public ListBox {
  public:
    explicit QtListBox(ListView* widget, bool sorted = false);
    void Clear() override;
    int AddItem(const QString& text) override;
    void AddItems(ListEntries entries) override;
    int ListCount() const override;
    QString List(int index) const override;
    long ItemData(int index) const override;
    void SetItemData(int index, long data) override;
    int ListIndex() const override;
    void SetListIndex(int index) override;
    bool sorted() const { return m_sorted; }
    ListView* widget() const { return m_widget; }

  private:
    // The size all entries share is the first entry's: it is given the width of the widest
    // entry measured, so that wider entries than the first still scroll into view.
    void widen(const std::vector<QStringView>& texts);

    ListView* m_widget;
    bool m_sorted;
};

}  // namespace ui

#pragma once
// ListBox over a Qt list widget, optionally sorted the way a sorted list box sorts
// (without regard to case). Every list an operation fills holds one line per entry, so the
// widget lays out entries of one size instead of measuring each of a long list.
#include <QListWidget>

#include "ui/ListBox.h"

namespace ui {

class QtListBox final : public ListBox {
  public:
    explicit QtListBox(QListWidget* widget, bool sorted = false);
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
    QListWidget* widget() const { return m_widget; }

  private:
    // The size all entries share is the first entry's: it is given the width of the widest
    // entry measured, so that wider entries than the first still scroll into view.
    void widen(const std::vector<const QString*>& texts);

    QListWidget* m_widget;
    bool m_sorted;
    int m_widest = 0;  // the widest entry measured, with what the style adds to its text
};

}  // namespace ui

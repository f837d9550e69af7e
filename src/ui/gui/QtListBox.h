#pragma once
// ListBox over a Qt list widget, optionally sorted the way a sorted list box sorts
// (without regard to case).
#include <QListWidget>

#include "ui/ListBox.h"

namespace ui {

class QtListBox final : public ListBox {
  public:
    explicit QtListBox(QListWidget* widget, bool sorted = false);
    void Clear() override;
    int AddItem(const QString& text) override;
    int ListCount() const override;
    QString List(int index) const override;
    long ItemData(int index) const override;
    void SetItemData(int index, long data) override;
    int ListIndex() const override;
    void SetListIndex(int index) override;
    bool sorted() const { return m_sorted; }
    QListWidget* widget() const { return m_widget; }

  private:
    QListWidget* m_widget;
    bool m_sorted;
};

}  // namespace ui

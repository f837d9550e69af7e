#include "ui/gui/QtListBox.h"

namespace ui {

namespace {
constexpr int kItemDataRole = Qt::UserRole + 1;
}

QtListBox::QtListBox(QListWidget* widget, bool sorted) : m_widget(widget), m_sorted(sorted) {}

void QtListBox::Clear() {
    m_widget->clear();
}

int QtListBox::AddItem(const QString& text) {
    int row = m_widget->count();
    // Directories mostly hand their entries over in order: try the end before searching.
    if (m_sorted && row > 0 &&
        QString::compare(m_widget->item(row - 1)->text(), text, Qt::CaseInsensitive) > 0) {
        // Binary search for the first entry that sorts after text, case-insensitively.
        int lo = 0;
        int hi = row;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (QString::compare(m_widget->item(mid)->text(), text, Qt::CaseInsensitive) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        row = lo;
    }
    m_widget->insertItem(row, text);
    return row;
}

int QtListBox::ListCount() const {
    return m_widget->count();
}

QString QtListBox::List(int index) const {
    const QListWidgetItem* item = m_widget->item(index);
    return item ? item->text() : QString();
}

long QtListBox::ItemData(int index) const {
    const QListWidgetItem* item = m_widget->item(index);
    return item ? item->data(kItemDataRole).toLongLong() : 0;
}

void QtListBox::SetItemData(int index, long data) {
    if (QListWidgetItem* item = m_widget->item(index))
        item->setData(kItemDataRole, qlonglong(data));
}

// The selected entry: an entry that is only current (a list that took the focus) is not
// chosen, and assistive technology selects without moving the current entry.
int QtListBox::ListIndex() const {
    const QList<QListWidgetItem*> selected = m_widget->selectedItems();
    return selected.isEmpty() ? -1 : m_widget->row(selected.first());
}

void QtListBox::SetListIndex(int index) {
    m_widget->setCurrentRow(index);
    if (index < 0) m_widget->clearSelection();
}

}  // namespace ui

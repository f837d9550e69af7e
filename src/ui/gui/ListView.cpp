/*
 * Puts row numbers in place of model indexes for the windows that use a list. Texts come straight
 * from the rows object, while the current and the selected row come from the selection model and
 * can differ. Row -1 stands for none throughout.
 */
#include "ui/gui/ListView.h"

#include <QItemSelectionModel>

namespace ui {

ListView::ListView(QWidget* parent) : QListView(parent), m_rows(new ListRows(this)) {
    setModel(m_rows);
    // Every list holds one line per entry: the view lays out rows of one size instead of
    // measuring each of a long list.
    setUniformItemSizes(true);
}

QString ListView::text(int row) const {
    // The range check lets selectedText() pass on the -1 of an empty selection and get an empty
    // string.
    return row >= 0 && row < count() ? m_rows->text(row).toString() : QString();
}

QStringList ListView::texts() const {
    QStringList out;
    out.reserve(count());
    for (int row = 0; row < count(); ++row) out.append(m_rows->text(row).toString());
    return out;
}

int ListView::currentRow() const {
    // An invalid index has row -1, which is the answer for no current entry.
    return currentIndex().row();
}

void ListView::setCurrentRow(int row) {
    if (row < 0 || row >= count()) {
        // NoUpdate drops the current entry but leaves the selection alone, so the selection is
        // cleared separately.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(m_rows->index(row), QItemSelectionModel::ClearAndSelect);
}

int ListView::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString ListView::selectedText() const {
    return text(selectedRow());
}

int ListView::findRow(QStringView text) const {
    for (int row = 0; row < count(); ++row) {
        if (m_rows->text(row) == text) return row;
    }
    return -1;
}

QRect ListView::visualRowRect(int row) const {
    return visualRect(m_rows->index(row));
}

}  // namespace ui

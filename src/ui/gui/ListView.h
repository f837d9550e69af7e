#pragma once
// The list control of every window: a list view over compact rows (ListRows) with uniform
// item sizes, and the few calls the windows make of a list (count, text, current and selected
// row), so that they never reach into the model.
#include <QListView>
#include <QStringList>

#include "ui/gui/ListRows.h"

namespace ui {

class ListView : public QListView {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);

    ListRows& rows() { return *m_rows; }
    const ListRows& rows() const { return *m_rows; }

    int count() const { return m_rows->count(); }
    QString text(int row) const;
    QStringList texts() const;
    void clear() { m_rows->clear(); }
    void addItem(QStringView text) { m_rows->insert(count(), text); }

    // The current row, -1 for none; making a row current selects it alone, and -1 clears the
    // selection too.
    int currentRow() const;
    void setCurrentRow(int row);
    // The first selected row and its text: -1 and an empty text for none.
    int selectedRow() const;
    QString selectedText() const;
    // The first row showing exactly text, -1 for none.
    int findRow(QStringView text) const;
    QRect visualRowRect(int row) const;

  private:
    ListRows* m_rows;
};

}  // namespace ui

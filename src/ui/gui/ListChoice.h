#pragma once
// Reports the choice of an entry in a list the way a list box's click does: when the selected
// entry changes (by mouse, keyboard, program or assistive technology), and when the mouse
// presses the entry that is already selected. A selection that becomes empty (Ctrl+click)
// is reported apart, so that nothing goes on acting on the entry that was deselected.
#include <QObject>

class QAbstractItemView;
class QItemSelection;
class QModelIndex;

namespace ui {

class ListChoice : public QObject {
    Q_OBJECT
  public:
    explicit ListChoice(QAbstractItemView* list);

  signals:
    void chosen();
    void cleared();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectionChanged(const QItemSelection& selected);
    void pressed(const QModelIndex& index);

    QAbstractItemView* m_list;
    QObject* m_viewport;
    bool m_mouseDown = false;
    bool m_changedByPress = false;
};

}  // namespace ui

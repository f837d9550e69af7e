#pragma once
// Reports the choice of an entry in a list the way a list box's click does: when the selected
// entry changes (by mouse, keyboard or program), and when the mouse presses the entry that is
// already selected.
#include <QObject>

class QItemSelection;
class QListWidget;
class QListWidgetItem;

namespace browse {

class ListChoice : public QObject {
    Q_OBJECT
  public:
    explicit ListChoice(QListWidget* list);

  signals:
    void chosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectionChanged(const QItemSelection& selected);
    void itemPressed(QListWidgetItem* item);

    QObject* m_viewport;
    bool m_mouseDown = false;
    bool m_changedByPress = false;
};

}  // namespace browse

#include "ui/gui/ListChoice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>

namespace ui {

ListChoice::ListChoice(QAbstractItemView* list)
    : QObject(list), m_list(list), m_viewport(list->viewport()) {
    m_viewport->installEventFilter(this);
    // The selection, not the current entry: a list that takes the focus makes an entry current
    // without anybody choosing it.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListChoice::selectionChanged);
    connect(list, &QAbstractItemView::pressed, this, &ListChoice::pressed);
}

bool ListChoice::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address only: the list may be half destroyed when its last events arrive.
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_mouseDown = true;
            m_changedByPress = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_mouseDown = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ListChoice::selectionChanged(const QItemSelection& selected) {
    if (selected.isEmpty()) {
        if (!m_list->selectionModel()->hasSelection()) emit cleared();
        return;
    }
    if (m_mouseDown) m_changedByPress = true;
    emit chosen();
}

void ListChoice::pressed(const QModelIndex& index) {
    // A press that changed the selection has been reported already; one that cleared it
    // (Ctrl) chooses nothing.
    if (!m_changedByPress && index.isValid() && m_list->selectionModel()->isSelected(index))
        emit chosen();
}

}  // namespace ui

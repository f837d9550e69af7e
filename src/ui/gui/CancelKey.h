#pragma once
// The cancel button of a window that is no dialog: Esc anywhere in the window presses it.
#include <QAbstractButton>
#include <QKeyEvent>

namespace ui {

// True when the key was Esc and the button has been pressed; the event is then accepted.
inline bool pressCancelOnEscape(QKeyEvent* event, QAbstractButton* cancel) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return false;
    cancel->click();
    event->accept();
    return true;
}

}  // namespace ui

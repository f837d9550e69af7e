#pragma once
// Opens the one window of a kind for an administration button: created owned by the main
// window on first use and deleted when closed, handed the button's choice, shown and brought
// to the front. A window already listing another choice lists the new one before anyone can
// act on it, so that it never changes one place while it shows another.
//
// Window offers: bool listsAChoice() const (it has loaded and listed something),
// const core::HandOver& handOver() const, void setHandOver(const HandOver&), void reload().
#include <QPointer>
#include <QWidget>

#include "core/HandOver.h"
#include "ui/Services.h"

namespace browse {

template <typename Window>
Window& openSingleWindow(QPointer<Window>& slot, QWidget* owner, const core::HandOver& handOver) {
    if (!slot) {
        slot = new Window(owner);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    Window& window = *slot;
    const bool changed = window.listsAChoice() && !core::sameChoice(window.handOver(), handOver);
    window.setHandOver(handOver);
    window.show();
    window.raise();
    window.activateWindow();
    if (changed) ui::guard([&window] { window.reload(); });
    return window;
}

}  // namespace browse

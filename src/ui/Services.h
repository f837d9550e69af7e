#pragma once
// Message boxes, modal runs, the wait pointer and pending events, as every window and
// operations class asks for them. Boxes carry the title "Dirwarden"; messages have an OK
// button only and no icon; questions have Yes and No, with No the default.
#include <QPointer>
#include <QString>
#include <functional>

#include "ui/UiHook.h"

namespace ui {

extern const char* const kTitle;

void msgBox(const QString& text);
bool question(const QString& text, QuestionIcon icon = QuestionIcon::None);
int runModal(QDialog& dialog);
void processPendingEvents();

// Shows the hourglass while it lives: over one window, or over the whole screen for nullptr.
class WaitCursor {
  public:
    explicit WaitCursor(QObject* window = nullptr);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    QPointer<QObject> m_window;
    bool m_screen;
};

// Runs a window handler: a directory failure that escapes it is shown as "Error: " and its
// description, and nothing is thrown into the toolkit's event loop.
void guard(const std::function<void()>& handler);

// The slot that runs a window's member handler inside guard, with the signal's arguments:
// connect(button, &QPushButton::clicked, this, ui::guarded(this, &frmX::cmdOK_Click)).
template <typename Window, typename... Params>
auto guarded(Window* window, void (Window::*handler)(Params...)) {
    return [window, handler](Params... args) { guard([&] { (window->*handler)(args...); }); };
}

// The same with the handler's arguments fixed when connecting, for one handler behind
// several controls: ui::guarded(this, &frmX::passwordClicked, true).
template <typename Window, typename... Params, typename First, typename... Rest>
auto guarded(Window* window, void (Window::*handler)(Params...), First first, Rest... rest) {
    return
        [window, handler, first, rest...] { guard([&] { (window->*handler)(first, rest...); }); };
}

}  // namespace ui

#pragma once
// The seam between the program and the toolkit's blocking services. The windows layer
// installs the real toolkit; a test installs a hook over it that answers message boxes and
// drives modal dialogs deterministically, with no timers.
#include <QString>

class QDialog;
class QObject;

namespace ui {

enum class QuestionIcon { None, Question };

class UiHook {
  public:
    virtual ~UiHook() = default;
    virtual void message(const QString& text) = 0;
    // True for Yes.
    virtual bool question(const QString& text, QuestionIcon icon) = 0;
    // Runs the dialog modally and returns its result code.
    virtual int runModal(QDialog& dialog) = 0;
    virtual void processPendingEvents() {}
    // window is a widget, or nullptr for the whole screen.
    virtual void waitCursor(bool /*on*/, QObject* /*window*/) {}
};

// Installs hook (nullptr removes it). The caller keeps ownership.
void setHook(UiHook* hook);
UiHook* hook();

// The real toolkit, installed once by the windows layer; the hook, when set, answers first.
void setToolkit(UiHook* toolkit);
// Which objects are windows of their own, whose close waits while a box runs (the windows
// layer's answer: neither a dialog nor a popup or tip); without it, every widget but a dialog.
void setWindowTest(bool (*isOwnWindow)(const QObject*));

}  // namespace ui

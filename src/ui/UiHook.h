#pragma once
// The seam between the program and the toolkit's blocking services. The program calls the
// functions of ui/ only; a test installs a hook that answers message boxes and drives modal
// dialogs deterministically, with no timers.
#include <QString>

class QDialog;
class QWidget;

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
    virtual void waitCursor(bool /*on*/, QWidget* /*window*/) {}
};

// Installs hook (nullptr restores the real toolkit). The caller keeps ownership.
void setHook(UiHook* hook);
UiHook* hook();

}  // namespace ui

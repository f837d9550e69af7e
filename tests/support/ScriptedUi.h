#pragma once
// The test double of the toolkit hook: a test queues the message boxes and dialogs it
// expects, in order; each box is checked against the queue and answered, each modal dialog
// is shown and handed to its callback. Anything nobody expected fails the test at once
// instead of blocking, and the destructor checks that nothing queued is left.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "ui/UiHook.h"

namespace testsupport {

struct RecordedBox {
    enum class Kind { Message, Question } kind;
    QString text;
    ui::QuestionIcon icon = ui::QuestionIcon::None;
};

class ScriptedUi final : public ui::UiHook {
  public:
    ScriptedUi();
    ~ScriptedUi() override;

    // A message box with exactly this text.
    ScriptedUi& expectMessage(const QString& text);
    // A message box whose text starts with prefix.
    ScriptedUi& expectMessageStartingWith(const QString& prefix);
    // A question with this text, answered Yes (true) or No.
    ScriptedUi& expectQuestion(const QString& text, bool answerYes,
                               ui::QuestionIcon icon = ui::QuestionIcon::None);
    // A modal dialog; the callback fills it and presses its buttons. When the dialog is still
    // open after the callback, it is closed as cancelled.
    ScriptedUi& expectDialog(std::function<void(QDialog&)> drive);
    // A modal dialog of class Dialog; another dialog fails the test, named by its class.
    template <typename Dialog>
    ScriptedUi& expectDialog(std::function<void(Dialog&)> drive) {
        return expectDialog([drive = std::move(drive)](QDialog& shown) {
            auto* typed = qobject_cast<Dialog*>(&shown);
            if (!typed) {
                ADD_FAILURE() << "expected dialog " << Dialog::staticMetaObject.className()
                              << ", shown " << shown.metaObject()->className();
                return;
            }
            drive(*typed);
        });
    }

    const std::vector<RecordedBox>& boxes() const { return m_boxes; }
    int waitCursorsShown() const { return m_waitCursors; }
    int waitCursorsOpen() const { return m_waitOpen; }
    bool pending() const { return !m_queue.empty(); }

    void message(const QString& text) override;
    bool question(const QString& text, ui::QuestionIcon icon) override;
    int runModal(QDialog& dialog) override;
    void waitCursor(bool on, QObject* window) override;

  private:
    struct Expected {
        enum class Kind { Message, MessagePrefix, Question, Dialog } kind;
        QString text;
        bool answer = false;
        ui::QuestionIcon icon = ui::QuestionIcon::None;
        std::function<void(QDialog&)> drive;
    };
    bool take(Expected::Kind kind, Expected& out, const QString& what);

    std::deque<Expected> m_queue;
    std::vector<RecordedBox> m_boxes;
    int m_waitCursors = 0;
    int m_waitOpen = 0;
    ui::UiHook* m_previous;
};

// Installed whenever no ScriptedUi is: a message box or dialog that a test did not script
// fails it at once instead of waiting for a person to answer.
void installStrictUi();

}  // namespace testsupport

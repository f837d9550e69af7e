/*
 * Stands in for the toolkit while a test runs, so that boxes and dialogs are answered from a
 * queue. The expect methods fill the queue; message, question and runModal call take, which
 * removes the front entry if its kind fits, and then compare or drive it. The constructor and
 * destructor swap the installed hook, so nested instances must be destroyed in reverse order of
 * creation. A second hook fails a test that shows a box or dialog without a script.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace testsupport {

ScriptedUi::ScriptedUi() : m_previous(ui::hook()) {
    ui::setHook(this);
}

ScriptedUi::~ScriptedUi() {
    ui::setHook(m_previous);
    // The previous hook is back in place before the leftovers are reported, one failure for each.
    for (const Expected& e : m_queue)
        ADD_FAILURE() << "expected but never shown: " << e.text.toStdString();
}

ScriptedUi& ScriptedUi::expectMessage(const QString& text) {
    m_queue.push_back({Expected::Kind::Message, text, false, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectMessageStartingWith(const QString& prefix) {
    m_queue.push_back({Expected::Kind::MessagePrefix, prefix, false, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectQuestion(const QString& text, bool answerYes, ui::QuestionIcon icon) {
    m_queue.push_back({Expected::Kind::Question, text, answerYes, icon, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectDialog(std::function<void(QDialog&)> drive) {
    Expected e{Expected::Kind::Dialog, QStringLiteral("<dialog>"), false, {}, std::move(drive)};
    m_queue.push_back(std::move(e));
    return *this;
}

// Only the kind decides whether the front entry is used; texts are compared by the caller. On a
// mismatch the entry stays in front, so a later box of the right kind can still take it, and
// otherwise the destructor reports it as well.
bool ScriptedUi::take(Expected::Kind kind, Expected& out, const QString& what) {
    const bool isMessage = kind == Expected::Kind::Message;
    if (m_queue.empty()) {
        ADD_FAILURE() << "unexpected: " << what.toStdString();
        return false;
    }
    Expected next = m_queue.front();
    const bool kindMatches =
        next.kind == kind || (isMessage && next.kind == Expected::Kind::MessagePrefix);
    if (!kindMatches) {
        ADD_FAILURE() << "unexpected: " << what.toStdString()
                      << "\n  while waiting for: " << next.text.toStdString();
        return false;
    }
    m_queue.pop_front();
    out = std::move(next);
    return true;
}

void ScriptedUi::message(const QString& text) {
    // Recorded before the check, so boxes() also holds boxes that nobody expected.
    m_boxes.push_back({RecordedBox::Kind::Message, text});
    Expected e;
    if (!take(Expected::Kind::Message, e, QStringLiteral("message box: ") + text)) return;
    if (e.kind == Expected::Kind::MessagePrefix)
        EXPECT_TRUE(text.startsWith(e.text))
            << "message box: " << text.toStdString()
            << "\n  expected to start with: " << e.text.toStdString();
    else
        EXPECT_EQ(text.toStdString(), e.text.toStdString());
}

bool ScriptedUi::question(const QString& text, ui::QuestionIcon icon) {
    m_boxes.push_back({RecordedBox::Kind::Question, text, icon});
    Expected e;
    // An unexpected question is answered No, so the code under test goes on without blocking.
    if (!take(Expected::Kind::Question, e, QStringLiteral("question: ") + text)) return false;
    EXPECT_EQ(text.toStdString(), e.text.toStdString());
    EXPECT_EQ(static_cast<int>(icon), static_cast<int>(e.icon)) << "question icon";
    return e.answer;
}

int ScriptedUi::runModal(QDialog& dialog) {
    Expected e;
    if (!take(Expected::Kind::Dialog, e, QStringLiteral("dialog: ") + dialog.windowTitle())) {
        return QDialog::Rejected;
    }
    // Clears a result left from an earlier run, so a callback that merely hides the dialog yields
    // Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::processEvents();
    e.drive(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

// One counter adds up the switch-ons, the other keeps the balance: on, on, off leaves 2 shown and
// 1 open.
void ScriptedUi::waitCursor(bool on, QObject*) {
    if (on) {
        ++m_waitCursors;
        ++m_waitOpen;
    } else {
        --m_waitOpen;
    }
}

namespace {

class StrictUi final : public ui::UiHook {
  public:
    void message(const QString& text) override {
        ADD_FAILURE() << "message box in a test without a ScriptedUi: " << text.toStdString();
    }
    bool question(const QString& text, ui::QuestionIcon) override {
        ADD_FAILURE() << "question in a test without a ScriptedUi: " << text.toStdString();
        return false;
    }
    int runModal(QDialog& dialog) override {
        ADD_FAILURE() << "dialog in a test without a ScriptedUi: "
                      << dialog.metaObject()->className();
        return QDialog::Rejected;
    }
};

}  // namespace

void installStrictUi() {
    // Static, because the hook is installed by address and has to outlive this call.
    static StrictUi strict;
    ui::setHook(&strict);
}

}  // namespace testsupport

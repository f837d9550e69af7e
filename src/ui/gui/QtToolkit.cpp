/*
 * Carries out the program's requests for messages, questions, modal dialogs and the wait pointer
 * with Qt widgets. installQtToolkit registers the one hook object, the test for independent
 * windows and the accessibility support. The boxes and dialogs run their own event loop, so these
 * calls return only once the user has answered.
 */
#include "ui/gui/QtToolkit.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>

#include "ui/Services.h"
#include "ui/gui/Accessibility.h"

namespace ui {

namespace {

class QtToolkit final : public UiHook {
  public:
    void message(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kTitle), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    bool question(const QString& text, QuestionIcon icon) override {
        QMessageBox box(
            icon == QuestionIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon,
            QString::fromLatin1(kTitle), text, QMessageBox::Yes | QMessageBox::No,
            QApplication::activeWindow());
        // Enter pressed at once therefore answers No.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    int runModal(QDialog& dialog) override { return dialog.exec(); }

    void waitCursor(bool on, QObject* window) override {
        auto* widget = qobject_cast<QWidget*>(window);
        // Without a window the pointer changes for the whole application. Override cursors stack,
        // so each call with on needs one with off. An object that is not a widget changes nothing.
        if (!window) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        } else if (widget) {
            if (on)
                widget->setCursor(Qt::WaitCursor);
            else
                widget->unsetCursor();
        }
    }
};

// A window of its own: not a dialog, whose own loop is running, nor a popup or tip.
bool isOwnWindow(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget || !widget->isWindow() || qobject_cast<const QDialog*>(widget)) return false;
    // The whole type is compared, because popups and tips contain the Qt::Window bit too.
    return widget->windowType() == Qt::Window || widget->windowType() == Qt::Tool;
}

}  // namespace

void installQtToolkit() {
    // Handed over by address, so it is static and outlives this call.
    static QtToolkit toolkit;
    setToolkit(&toolkit);
    setWindowTest(isOwnWindow);
    installAccessibility();
}

}  // namespace ui

#include "ui/Services.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "directory/DirError.h"

namespace ui {

const char* const kTitle = "Dirwarden";

namespace {
UiHook* g_hook = nullptr;

QWidget* activeOwner() {
    return QApplication::activeWindow();
}
}  // namespace

void setHook(UiHook* h) {
    g_hook = h;
}
UiHook* hook() {
    return g_hook;
}

void msgBox(const QString& text) {
    if (g_hook) return g_hook->message(text);
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kTitle), text, QMessageBox::Ok,
                    activeOwner());
    box.exec();
}

bool question(const QString& text, QuestionIcon icon) {
    if (g_hook) return g_hook->question(text, icon);
    QMessageBox box(icon == QuestionIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon,
                    QString::fromLatin1(kTitle), text, QMessageBox::Yes | QMessageBox::No,
                    activeOwner());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int runModal(QDialog& dialog) {
    if (g_hook) return g_hook->runModal(dialog);
    return dialog.exec();
}

void processPendingEvents() {
    if (g_hook) g_hook->processPendingEvents();
    QApplication::processEvents();
}

WaitCursor::WaitCursor(QWidget* window) : m_window(window), m_screen(window == nullptr) {
    if (g_hook) g_hook->waitCursor(true, window);
    if (window)
        window->setCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (m_screen)
        QApplication::restoreOverrideCursor();
    else if (m_window)
        m_window->unsetCursor();
    if (g_hook) g_hook->waitCursor(false, m_window.data());
}

void guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const directory::DirError& e) {
        msgBox(QStringLiteral("Error: ") + e.description());
    } catch (const std::exception& e) {
        msgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace ui

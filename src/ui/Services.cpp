#include "ui/Services.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "directory/DirError.h"

namespace ui {

const char* const kTitle = "Dirwarden";

namespace {

UiHook* g_hook = nullptr;
UiHook* g_toolkit = nullptr;

// Who answers: the test's hook first, then the real toolkit.
UiHook* answerer() {
    return g_hook ? g_hook : g_toolkit;
}

}  // namespace

void setHook(UiHook* h) {
    g_hook = h;
}
UiHook* hook() {
    return g_hook;
}
void setToolkit(UiHook* toolkit) {
    g_toolkit = toolkit;
}

void msgBox(const QString& text) {
    if (UiHook* a = answerer()) return a->message(text);
    // Without a toolkit (a tool with no windows) the message still reaches someone.
    std::fprintf(stderr, "%s: %s\n", kTitle, text.toLocal8Bit().constData());
}

bool question(const QString& text, QuestionIcon icon) {
    if (UiHook* a = answerer()) return a->question(text, icon);
    return false;
}

int runModal(QDialog& dialog) {
    if (UiHook* a = answerer()) return a->runModal(dialog);
    return 0;
}

void processPendingEvents() {
    if (g_hook) g_hook->processPendingEvents();
    QCoreApplication::processEvents();
}

// The hook only records the pointer; the toolkit shows it, also while a test runs.
WaitCursor::WaitCursor(QObject* window) : m_window(window), m_screen(window == nullptr) {
    if (g_hook) g_hook->waitCursor(true, window);
    if (g_toolkit) g_toolkit->waitCursor(true, window);
}

WaitCursor::~WaitCursor() {
    // A window that closed meanwhile took its pointer with it.
    const bool gone = !m_screen && !m_window;
    if (g_toolkit && !gone) g_toolkit->waitCursor(false, m_window.data());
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

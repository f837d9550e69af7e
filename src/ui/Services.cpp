#include "ui/Services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <cstdio>
#include <exception>
#include <utility>

#include "directory/DirError.h"

namespace ui {

const char* const kTitle = "Dirwarden";

namespace {

UiHook* g_hook = nullptr;
UiHook* g_toolkit = nullptr;
bool (*g_isOwnWindow)(const QObject*) = nullptr;

// Who answers: the test's hook first, then the real toolkit.
UiHook* answerer() {
    return g_hook ? g_hook : g_toolkit;
}

// While a box or dialog runs modally, the windows behind it do not close. A window closed
// meanwhile (by the window manager, the accessibility bus, the main window closing with it)
// would be torn down from inside the modal loop: its operations let go and the window
// deleted, with the dialog it owns still running and the handler that opened the dialog
// still to go on with them. The close is held and done once the outermost box is over and
// the handler that opened it has returned.
class HeldCloses final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box or dialog itself closes as asked: it is what the modal loop runs; so do the
        // popups and tips inside it.
        if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
        if (g_isOwnWindow ? !g_isOwnWindow(watched) : watched->inherits("QDialog")) return false;
        event->ignore();
        if (!m_closes.contains(watched)) m_closes.append(watched);
        return true;
    }

    void begin() {
        if (m_depth++ == 0 && QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }

    void end() {
        if (--m_depth > 0 || !QCoreApplication::instance()) return;
        QCoreApplication::instance()->removeEventFilter(this);
        // An object deleted later from here, inside the handler, goes once the handler has
        // returned to the event loop (pending-events calls of the handler leave it alone):
        // the held closes are done then.
        for (const QPointer<QObject>& window : std::exchange(m_closes, {})) {
            if (window) (new CloseOnDeletion(window))->deleteLater();
        }
    }

  private:
    class CloseOnDeletion final : public QObject {
      public:
        explicit CloseOnDeletion(QObject* window) : m_window(window) {}
        ~CloseOnDeletion() override {
            if (m_window) QMetaObject::invokeMethod(m_window, "close");
        }

      private:
        QPointer<QObject> m_window;
    };

    int m_depth = 0;
    QList<QPointer<QObject>> m_closes;
};

class ModalScope {
  public:
    ModalScope() { held().begin(); }
    ~ModalScope() { held().end(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    static HeldCloses& held() {
        static HeldCloses closes;
        return closes;
    }
};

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
void setWindowTest(bool (*isOwnWindow)(const QObject*)) {
    g_isOwnWindow = isOwnWindow;
}

void msgBox(const QString& text) {
    if (UiHook* a = answerer()) {
        ModalScope scope;
        return a->message(text);
    }
    // Without a toolkit (a tool with no windows) the message still reaches someone.
    std::fprintf(stderr, "%s: %s\n", kTitle, text.toLocal8Bit().constData());
}

bool question(const QString& text, QuestionIcon icon) {
    if (UiHook* a = answerer()) {
        ModalScope scope;
        return a->question(text, icon);
    }
    return false;
}

int runModal(QDialog& dialog) {
    if (UiHook* a = answerer()) {
        ModalScope scope;
        return a->runModal(dialog);
    }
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

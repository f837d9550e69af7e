// A window closed while a box or dialog it opened runs: it stays whole until the box is done
// and the handler that opened it has returned, and then closes as it was asked to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/Services.h"
#include "ui/UiHook.h"

namespace {

// A toolkit whose every box and dialog runs the test's callback while it is open.
class CallbackUi final : public ui::UiHook {
  public:
    explicit CallbackUi(std::function<void()> whileOpen)
        : m_whileOpen(std::move(whileOpen)), m_previous(ui::hook()) {
        ui::setHook(this);
    }
    ~CallbackUi() override { ui::setHook(m_previous); }
    void message(const QString&) override { m_whileOpen(); }
    bool question(const QString&, ui::QuestionIcon) override {
        m_whileOpen();
        return true;
    }
    int runModal(QDialog&) override {
        m_whileOpen();
        return QDialog::Accepted;
    }

  private:
    std::function<void()> m_whileOpen;
    ui::UiHook* m_previous;
};

// What the modal loop does with the deletions asked for while it runs.
void runModalLoopsDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(ModalTeardown, AWindowClosedBehindItsBoxClosesOnlyAfterItsHandler) {
    const std::pair<const char*, void (*)(QWidget*)> boxes[] = {
        {"message", [](QWidget*) { ui::msgBox(QStringLiteral("Done.")); }},
        {"question", [](QWidget*) { ui::question(QStringLiteral("Sure?")); }},
        {"dialog",
         [](QWidget* owner) {
             // A dialog of the window's own, on the stack, as the windows make them.
             QDialog dialog(owner);
             ui::runModal(dialog);
         }},
    };
    for (const auto& [box, show] : boxes) {
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        bool wholeAfterTheBox = false;
        {
            CallbackUi toolkit([&] {
                window->close();
                runModalLoopsDeletions();
                EXPECT_TRUE(window && window->isVisible()) << box;
            });
            // The handler that opened the box, going on with its window afterwards.
            show(window);
            wholeAfterTheBox = window && window->isVisible();
            QCoreApplication::processEvents();  // as a handler may, while it goes on
            EXPECT_TRUE(window && window->isVisible()) << box;
        }
        EXPECT_TRUE(wholeAfterTheBox) << box;
        // Control back in the event loop: the window closes and goes.
        for (int i = 0; i < 2; ++i) runModalLoopsDeletions();
        EXPECT_FALSE(window) << box;
    }
}

TEST(ModalTeardown, APopupOrTipInsideTheBoxClosesAtOnce) {
    for (Qt::WindowType type : {Qt::Popup, Qt::ToolTip}) {
        QWidget owner;
        owner.show();
        QWidget popup(nullptr, type);
        popup.show();
        CallbackUi toolkit([&] {
            popup.close();
            EXPECT_FALSE(popup.isVisible()) << type;
        });
        QDialog dialog(&owner);
        ui::runModal(dialog);
    }
}

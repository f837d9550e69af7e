#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/gui/ValueLabel.h"

using ui::Selection;

namespace {

// A borderless value label of either kind, laid out in a window of its own as a window lays
// out its labels.
struct Shown {
    explicit Shown(Selection selection)
        : label(ui::valueLabel(QStringLiteral("lblValue"), &window, 120, QFrame::NoFrame,
                               selection)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        window.resize(180, 60);
    }
    QImage drawn() { return window.grab().toImage(); }

    QWidget window;
    QLabel* label;
};

QAccessibleInterface* accessible(QLabel* label) {
    return QAccessible::queryAccessibleInterface(label);
}

}  // namespace

// The label that waits for its first press is sized and drawn as a selectable one, before and
// after it becomes selectable, so nothing moves when it does: at every size of the font, for
// the texts it draws itself and for those it hands to the selectable label's document at once.
TEST(ValueLabel, OneThatWaitsToBeSelectableLooksAsASelectableOne) {
    struct Case {
        QString text;
        bool drawnPlain;
    };
    const Case cases[] = {
        {QString(), true},
        {QStringLiteral("N/A"), true},
        {QStringLiteral("C:\\Home\\kiosk"), true},
        {QStringLiteral("gjpqy_|"), true},
        {QStringLiteral("Ångström, Éloïse, ǺỖṨ"), true},
        {QStringLiteral("LDAP://CN=A very long name that runs past the border,OU=Staff,"
                        "DC=example,DC=com"),
         true},
        {QStringLiteral("Ελληνικά"), false},
        {QStringLiteral("Zoë 日本語"), false},
        {QStringLiteral("हिन्दी"), false},
        {QStringLiteral("العربية"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("two\nlines"), false},
    };
    for (const int pixels : {9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 22}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 px: %2").arg(pixels).arg(c.text).toStdString());
            Shown selectable(Selection::Immediate);
            Shown waiting(Selection::OnFirstPress);
            QFont font = selectable.window.font();
            font.setPixelSize(pixels);
            selectable.window.setFont(font);
            waiting.window.setFont(font);
            ui::showValue(selectable.label, c.text);
            ui::showValue(waiting.label, c.text);
            EXPECT_EQ(ui::waitsToBeSelectable(waiting.label), c.drawnPlain);
            EXPECT_EQ(waiting.label->sizeHint(), selectable.label->sizeHint());
            EXPECT_EQ(waiting.label->minimumSizeHint(), selectable.label->minimumSizeHint());
            const QImage before = waiting.drawn();
            EXPECT_EQ(before, selectable.drawn());
            ui::makeSelectable(waiting.label);
            EXPECT_FALSE(ui::waitsToBeSelectable(waiting.label));
            EXPECT_EQ(waiting.label->textInteractionFlags(), Qt::TextSelectableByMouse);
            EXPECT_EQ(waiting.label->focusPolicy(), selectable.label->focusPolicy());
            EXPECT_EQ(waiting.drawn(), before);
        }
    }
}

// The first press focuses the label and reaches it selectable: a double click selects a word.
TEST(ValueLabel, TheFirstPressFocusesTheLabelAndSelects) {
    Shown waiting(Selection::OnFirstPress);
    ui::showValue(waiting.label, QStringLiteral("alpha beta"));
    waiting.window.show();
    QApplication::setActiveWindow(&waiting.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&waiting.window));
    const QPoint onAlpha(waiting.label->fontMetrics().horizontalAdvance(u'a') * 2,
                         waiting.label->height() / 2);
    QTest::mouseDClick(waiting.label, Qt::LeftButton, {}, onAlpha);
    EXPECT_FALSE(ui::waitsToBeSelectable(waiting.label));
    EXPECT_EQ(QApplication::focusWidget(), waiting.label);
    EXPECT_EQ(waiting.label->selectedText(), QStringLiteral("alpha"));
}

// Assistive technology finds the waiting label focusable with the action that focuses it, as
// it finds a selectable one, and that action makes it selectable.
TEST(ValueLabel, AssistiveTechnologyFindsTheWaitingLabelFocusable) {
    Shown selectable(Selection::Immediate);
    Shown waiting(Selection::OnFirstPress);
    QAccessibleInterface* mine = accessible(waiting.label);
    QAccessibleInterface* theirs = accessible(selectable.label);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(theirs->state().focusable);
    EXPECT_EQ(mine->state().focusable, theirs->state().focusable);
    ASSERT_NE(mine->actionInterface(), nullptr);
    EXPECT_EQ(mine->actionInterface()->actionNames(), theirs->actionInterface()->actionNames());
    waiting.window.show();
    mine->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_FALSE(ui::waitsToBeSelectable(waiting.label));
    EXPECT_EQ(waiting.label->textInteractionFlags(), Qt::TextSelectableByMouse);
    EXPECT_EQ(waiting.window.focusWidget(), waiting.label);
    EXPECT_TRUE(mine->state().focusable);
    EXPECT_EQ(mine->actionInterface()->actionNames(), theirs->actionInterface()->actionNames());
}

/*
 * Answers queries about a value label from its current text, which value() reads anew at each
 * call, so no copy can go stale. State and actions start from what QAccessibleWidget reports and
 * add focus while the label waits. On an enabled label, the focus action ends that waiting through
 * makeSelectable.
 */
#include "ui/gui/ValueLabelAccessible.h"

#include <QLabel>

#include "ui/gui/ValueLabel.h"

namespace ui {

ValueLabelAccessible::ValueLabelAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString ValueLabelAccessible::value() const {
    // The cast holds because the constructor accepts only a QLabel.
    return static_cast<const QLabel*>(widget())->text();
}

QString ValueLabelAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name || t == QAccessible::Value) return value();
    return QAccessibleWidget::text(t);
}

QAccessible::State ValueLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (waitsToBeSelectable(widget())) state.focusable = true;
    return state;
}

QStringList ValueLabelAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (waitsToBeSelectable(widget()) && widget()->isEnabled()) names << setFocusAction();
    return names;
}

void ValueLabelAccessible::doAction(const QString& actionName) {
    if (actionName == setFocusAction() && widget()->isEnabled())
        makeSelectable(static_cast<QLabel*>(widget()));
    QAccessibleWidget::doAction(actionName);
}

void* ValueLabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The text interface is the second base, so its address differs from this; without the cast,
    // void* would carry the wrong one.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void ValueLabelAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QString ValueLabelAccessible::text(int startOffset, int endOffset) const {
    const QString all = value();
    const int start = qBound(0, startOffset, int(all.size()));
    // A negative end means the end of the text: for "abcdef", (4, -1) gives "ef", while (5, 2)
    // raises the end to 5 and gives "".
    const int end = endOffset < 0 ? int(all.size()) : qBound(start, endOffset, int(all.size()));
    return all.mid(start, end - start);
}

int ValueLabelAccessible::characterCount() const {
    return int(value().size());
}

QString ValueLabelAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One run without attributes covers the whole value.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace ui

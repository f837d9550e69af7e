#pragma once
// What assistive technology sees of a value label: static text whose name and text are the
// value shown, never the caption (Qt falls back to the caption of an empty label).
#include <QAccessibleWidget>

class QLabel;

namespace ui {

class ValueLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ValueLabelAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    // Focusable, with the action that gives it the focus, also while the label waits for
    // its first press to become selectable.
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The value as read-only text: no selection, no caret.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    QString value() const;
};

}  // namespace ui

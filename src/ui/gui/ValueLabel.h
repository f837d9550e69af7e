#pragma once
// Marks a label as one that shows a value: assistive technology then reads the value as the
// label's name and text (never the caption, which stays reachable as the "labelled by"
// relation through the caption's buddy), also when the value is empty.
#include <QFrame>
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace ui {

// Turns label into a value label for assistive technology; returns label.
QLabel* showsValue(QLabel* label);

// True for a label passed to showsValue.
bool isValueLabel(const QObject* object);

// A named, bordered value label. Directory texts are shown as they are, never as markup, and
// a long one is cut at the border instead of stretching a fixed window; showValue puts the
// whole text in the tool tip.
QLabel* valueLabel(const QString& name, QWidget* parent, int minimumWidth,
                   int frameStyle = QFrame::Panel | QFrame::Sunken);
void showValue(QLabel* label, const QString& text);

}  // namespace ui

#pragma once
// What the share windows share in look: a fixed frame without minimise or maximise buttons,
// and bordered labels that show a directory value as plain text.
#include <QString>

class QLabel;
class QWidget;

namespace shares {

// A fixed-size frame with a title and a close button only.
void applyFixedFrame(QWidget* window);
// A label that shows a value inside a single-line border.
QLabel* valueLabel(const QString& name, QWidget* parent);
// Shows text in a value label; the tooltip holds it in full when the label is too narrow.
void showValue(QLabel* label, const QString& text);

}  // namespace shares

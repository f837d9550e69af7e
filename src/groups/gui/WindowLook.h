#pragma once
// What the group windows share in look and reach: a fixed frame without minimise or maximise
// buttons, bordered value labels, and each control carrying its name for tests and for
// assistive technology.
#include <QString>

#include "ui/gui/Named.h"

class QLabel;
class QWidget;

namespace groups {

// A fixed-size dialog frame with a title and a close button only.
void applyFixedFrame(QWidget* window);

// A label that shows a value inside a single-line border.
QLabel* valueLabel(const QString& name, QWidget* parent);

// Shows text in a value label; the tooltip holds it in full when the label is too narrow.
void showValue(QLabel* label, const QString& text);

}  // namespace groups

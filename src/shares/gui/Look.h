#pragma once
// What the share windows share in look: a fixed frame without minimise or maximise buttons,
// and bordered labels that show a directory value as plain text.
#include <QString>

#include "ui/gui/ValueLabel.h"

class QLabel;
class QWidget;

namespace shares {

// A label that shows a value inside a single-line border.
QLabel* valueLabel(const QString& name, QWidget* parent);
using ui::showValue;

}  // namespace shares

#pragma once
// What the group windows share in look and reach: a fixed frame without minimise or maximise
// buttons, bordered value labels, and each control carrying its name for tests and for
// assistive technology.
#include <QString>

#include "ui/gui/Named.h"
#include "ui/gui/ValueLabel.h"

class QLabel;
class QWidget;

namespace groups {

// A label that shows a value inside a single-line border.
QLabel* valueLabel(const QString& name, QWidget* parent);

using ui::showValue;

}  // namespace groups

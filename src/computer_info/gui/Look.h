#pragma once
// What the computer-information windows share in look and reach: their frames, bordered value
// labels captioned on their left, the "*" password box, and every control named for tests and
// assistive technology.
#include <QString>

#include "ui/gui/Named.h"
#include "ui/gui/ValueLabel.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace computer_info {

// A label that shows a value inside a single-line border, as plain text.
QLabel* valueLabel(const QString& name, QWidget* parent);

using ui::showValue;

// A caption label on the left of value; it labels value for assistive technology.
QLabel* captionFor(const QString& text, QWidget* value, QWidget* parent);

// Puts a caption and its value into the grid at row, starting at column; span is the number
// of grid columns the value takes.
void addCaptioned(QGridLayout* grid, int row, int column, QLabel* caption, QWidget* value,
                  int span = 1);

// Turns box into a password box: "*" for every character, its text kept inside the box.
void makePasswordBox(QLineEdit* box);

}  // namespace computer_info

#pragma once
// Marks a label as one that shows a value: assistive technology then reads the value as the
// label's name and text (never the caption, which stays reachable as the "labelled by"
// relation through the caption's buddy), also when the value is empty.
class QLabel;
class QObject;

namespace ui {

// Turns label into a value label for assistive technology; returns label.
QLabel* showsValue(QLabel* label);

// True for a label passed to showsValue.
bool isValueLabel(const QObject* object);

}  // namespace ui

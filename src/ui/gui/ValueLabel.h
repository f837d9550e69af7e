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

// When a value label's text becomes selectable by mouse. A selectable (or focusable) label
// keeps its text in a document that it lays out again at every size query and paint, which
// costs more than the rest of the label. A label that waits for its first press draws a line
// of Latin text itself, pixel for pixel where and as the document would, and hands any other
// text (another script, a fallback font, a tab or a line break) to the document at once; on
// the first press it becomes selectable and takes the focus the press would have given it,
// before the press reaches it. Until then assistive technology sees it focusable, as a
// selectable label is. It keeps the label's default alignment (left, centred vertically) and
// shows its values through showValue.
enum class Selection { Immediate, OnFirstPress };

// A named, bordered value label. Directory texts are shown as they are, never as markup, and
// a long one is cut at the border instead of stretching a fixed window; showValue puts the
// whole text in the tool tip.
QLabel* valueLabel(const QString& name, QWidget* parent, int minimumWidth,
                   int frameStyle = QFrame::Panel | QFrame::Sunken,
                   Selection selection = Selection::Immediate);
void showValue(QLabel* label, const QString& text);

// True for a value label that waits for its first press to become selectable.
bool waitsToBeSelectable(const QObject* object);
// Makes a label that waits selectable now and gives it the focus; nothing for any other.
void makeSelectable(QLabel* label);

}  // namespace ui

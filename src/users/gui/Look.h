#pragma once
// Small helpers the user windows build their controls with: every control carries its name as
// object name and accessible description, a caption label is the buddy of what it labels, and
// password boxes show "*" without handing their text to assistive technology.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "ui/gui/Named.h"

namespace users {

// A caption label for target; name is the label's own object name.
QLabel* caption(const QString& text, QWidget* target, QWidget* parent,
                const QString& name = QString());

// Turns box into a password box: "*" for every character, bold "MS Sans Serif" 8.25 points.
void makePasswordBox(QLineEdit* box);

// The dialog's closing row below everything in grid: the default button and the cancel button,
// side by side at the right.
void addButtonRow(QGridLayout* grid, QPushButton* defaultButton, QPushButton* cancelButton);

}  // namespace users

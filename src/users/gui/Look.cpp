#include "users/gui/Look.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLayout>

#include "ui/gui/ValueLabel.h"

namespace users {

QLabel* caption(const QString& text, QWidget* target, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(target);
    label->setObjectName(name.isEmpty() ? target->objectName() + QStringLiteral("Caption") : name);
    label->setAccessibleDescription(label->objectName());
    // A value label is named by its value; the caption reaches it as its "labelled by"
    // relation through the buddy.
    if (!ui::isValueLabel(target)) target->setAccessibleName(text);
    return label;
}

void makePasswordBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    box->setFont(font);
    // No completion, no input-method preview: the typed text stays inside the box.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
}

void addButtonRow(QGridLayout* grid, QPushButton* defaultButton, QPushButton* cancelButton) {
    defaultButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(defaultButton);
    buttons->addWidget(cancelButton);
    grid->addLayout(buttons, grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace users

#include "computer_info/gui/Look.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "ui/gui/ValueLabel.h"

namespace computer_info {

using ui::named;

QLabel* valueLabel(const QString& name, QWidget* parent) {
    return ui::valueLabel(name, parent, 150);
}

QLabel* captionFor(const QString& text, QWidget* value, QWidget* parent) {
    auto* caption =
        named(new QLabel(text, parent), QStringLiteral("caption:") + value->objectName());
    caption->setBuddy(value);
    return caption;
}

void addCaptioned(QGridLayout* grid, int row, int column, QLabel* caption, QWidget* value,
                  int span) {
    grid->addWidget(caption, row, column);
    grid->addWidget(value, row, column + 1, 1, span);
}

void makePasswordBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // No completion, no input-method preview, no clipboard menu: the typed text stays inside.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace computer_info

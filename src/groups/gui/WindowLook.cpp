#include "groups/gui/WindowLook.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/gui/ValueLabel.h"

namespace groups {

using ui::named;

void applyFixedFrame(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (QLayout* layout = window->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    ui::showsValue(label);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Directory texts are shown as they are, never as markup, and a long one must not
    // stretch the fixed window: it is cut at the border and shown in full when pointed at.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(320);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void showValue(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(text);
}

}  // namespace groups

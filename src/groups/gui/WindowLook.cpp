#include "groups/gui/WindowLook.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace groups {

void applyFixedFrame(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (QLayout* layout = window->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

void nameControl(QWidget* control, const QString& name) {
    control->setObjectName(name);
    control->setAccessibleDescription(name);
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(320);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace groups

#include "shares/gui/ShareLook.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/gui/Named.h"
#include "ui/gui/ValueLabel.h"

namespace shares {

void applyFixedFrame(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (QLayout* layout = window->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = ui::showsValue(ui::named(new QLabel(parent), name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Directory texts are shown as they are, never as markup, and a long one must not stretch
    // the fixed window.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(300);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void showValue(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(text);
}

}  // namespace shares

#include "ui/gui/FixedFrame.h"

#include <QLayout>
#include <QWidget>

namespace ui {

void applyFixedFrame(QWidget* window, FixedFrame frame) {
    Qt::WindowFlags flags =
        Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags |= frame == FixedFrame::Dialog ? Qt::Dialog : Qt::Tool;
    if (frame != FixedFrame::ToolNoClose) flags |= Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    if (QLayout* layout = window->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ui

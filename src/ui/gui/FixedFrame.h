#pragma once
// The frame of a window that cannot be resized, minimised or maximised, sized by its layout.
class QWidget;

namespace ui {

enum class FixedFrame {
    Dialog,       // a dialog frame with a close button only
    Tool,         // a tool-window frame with a close button only
    ToolNoClose,  // a tool-window frame without any button: a button of the window closes it
};

void applyFixedFrame(QWidget* window, FixedFrame frame = FixedFrame::Dialog);

}  // namespace ui

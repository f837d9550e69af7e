#pragma once
// The real toolkit behind the ui/ requests: Qt message boxes, modal dialogs and the wait
// pointer. The program, its tools and the tests install it once at start.
namespace ui {

void installQtToolkit();

}  // namespace ui

#pragma once
// The accessible interfaces the program adds to Qt's: value labels that read as their value,
// and tab bars that carry their control name. Installed once; later calls do nothing.
namespace ui {

void installAccessibility();

}  // namespace ui

#pragma once
// The openers of the two computer-information windows, for the main window's Computer Info
// button: one reads through the directory, the other through management (WMI).
#include "core/HandOver.h"

class QWidget;

namespace computer_info {

void openComputerInfoWindow(QWidget* owner, const core::HandOver& handOver);
void openComputerInfoWMIWindow(QWidget* owner, const core::HandOver& handOver);

}  // namespace computer_info

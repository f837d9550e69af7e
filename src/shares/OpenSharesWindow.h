#pragma once
// The Shares window's opener for the main window's Shares button.
#include "core/HandOver.h"

class QWidget;

namespace shares {

void openSharesWindow(QWidget* owner, const core::HandOver& handOver);

}  // namespace shares

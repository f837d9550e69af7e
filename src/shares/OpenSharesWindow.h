#pragma once
// The Shares window's opener for the main window's Shares button.
#include "browse/HandOver.h"

class QWidget;

namespace shares {

void openSharesWindow(QWidget* owner, const browse::HandOver& handOver);

}  // namespace shares

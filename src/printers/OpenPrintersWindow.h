#pragma once
// The Printers window's opener for the main window's Printers button.
#include "core/HandOver.h"

class QWidget;

namespace printers {

void openPrintersWindow(QWidget* owner, const core::HandOver& handOver);

}  // namespace printers

#pragma once
// The Printers window's opener for the main window's Printers button.
#include "browse/HandOver.h"

class QWidget;

namespace printers {

void openPrintersWindow(QWidget* owner, const browse::HandOver& handOver);

}  // namespace printers

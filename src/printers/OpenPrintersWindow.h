#pragma once
// How the main window's Printers button opens the Printers window.
#include "browse/gui/AdminWindows.h"

class QWidget;

namespace printers {

// Shows the one Printers window for the handed-over choice, owned by owner.
void openPrintersWindow(QWidget* owner, const browse::HandOver& handOver);

}  // namespace printers

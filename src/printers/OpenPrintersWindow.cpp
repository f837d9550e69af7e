/*
 * Forwards to the window class, sparing callers its widget header.
 */
#include "printers/OpenPrintersWindow.h"

#include "printers/frmPrinters.h"

namespace printers {

void openPrintersWindow(QWidget* owner, const browse::HandOver& handOver) {
    frmPrinters::open(owner, handOver);
}

}  // namespace printers

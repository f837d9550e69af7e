#include "printers/OpenPrintersWindow.h"

#include "printers/frmPrinters.h"

namespace printers {

void openPrintersWindow(QWidget* owner, const core::HandOver& handOver) {
    frmPrinters::open(owner, handOver);
}

}  // namespace printers

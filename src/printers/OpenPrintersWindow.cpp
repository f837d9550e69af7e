#include "printers/OpenPrintersWindow.h"

#include "browse/frmDirwarden.h"
#include "printers/frmPrinters.h"

namespace printers {

void openPrintersWindow(QWidget* owner, const browse::HandOver& handOver) {
    // The computer's container as the main window holds it when its button is pressed: the
    // window keeps this one, whatever is chosen in the main window afterwards.
    frmDirwarden* main = frmDirwarden::existing();
    frmPrinters::open(owner, handOver.UseDomain.value_or(false), handOver.ComputerName,
                      handOver.DomainName, main ? main->NtComputer() : nullptr);
}

}  // namespace printers

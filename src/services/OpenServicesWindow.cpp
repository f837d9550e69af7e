#include "services/OpenServicesWindow.h"

#include "browse/frmDirwarden.h"
#include "services/frmServices.h"

namespace services {

void openServicesWindow(QWidget* owner, const browse::HandOver& xi_typHandOver) {
    // The computer container as the main window holds it now, while its choice is the one
    // handed over: the window keeps it for every later request.
    directory::ObjectPtr computer;
    if (frmDirwarden* main = frmDirwarden::existing()) computer = main->NtComputer();
    frmServices::open(owner, xi_typHandOver.ComputerName, xi_typHandOver.DomainName, computer);
}

}  // namespace services

/*
 * Passes the owner and the hand-over straight to frmServices::open; the window reference it
 * returns is not passed on.
 */
#include "services/OpenServicesWindow.h"

#include "services/frmServices.h"

namespace services {

void openServicesWindow(QWidget* owner, const browse::HandOver& xi_typHandOver) {
    frmServices::open(owner, xi_typHandOver);
}

}  // namespace services

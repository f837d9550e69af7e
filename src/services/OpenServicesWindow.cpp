#include "services/OpenServicesWindow.h"

#include "services/frmServices.h"

namespace services {

void openServicesWindow(QWidget* owner, const core::HandOver& xi_typHandOver) {
    frmServices::open(owner, xi_typHandOver);
}

}  // namespace services

#pragma once
// The Services window's opener for the main window's Services button.
#include "browse/HandOver.h"

class QWidget;

namespace services {

void openServicesWindow(QWidget* owner, const browse::HandOver& xi_typHandOver);

}  // namespace services

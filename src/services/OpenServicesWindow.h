#pragma once
// The Services window's opener for the main window's Services button.
#include "core/HandOver.h"

class QWidget;

namespace services {

void openServicesWindow(QWidget* owner, const core::HandOver& xi_typHandOver);

}  // namespace services

#pragma once
// How the main window's Services button opens the Services window.
#include "browse/gui/AdminWindows.h"

class QWidget;

namespace services {

void openServicesWindow(QWidget* owner, const browse::HandOver& xi_typHandOver);

}  // namespace services

#pragma once
// The Groups window's opener for the main window's Groups button.
#include "browse/HandOver.h"

class QWidget;

namespace groups {

void openGroupsWindow(QWidget* owner, const browse::HandOver& handOver);

}  // namespace groups

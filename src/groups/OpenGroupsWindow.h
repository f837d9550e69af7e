#pragma once
// The Groups window's opener for the main window's Groups button.
#include "core/HandOver.h"

class QWidget;

namespace groups {

void openGroupsWindow(QWidget* owner, const core::HandOver& handOver);

}  // namespace groups

#pragma once
// The Users window's opener for the main window's Users button.
#include "core/HandOver.h"

class QWidget;

namespace users {

void openUsersWindow(QWidget* owner, const core::HandOver& handOver);

}  // namespace users

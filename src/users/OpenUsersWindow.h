#pragma once
// The Users window's opener for the main window's Users button.
#include "browse/HandOver.h"

class QWidget;

namespace users {

void openUsersWindow(QWidget* owner, const browse::HandOver& handOver);

}  // namespace users

/*
 * Forwards to frmUsers::open, so callers need not include users/frmUsers.h.
 */
#include "users/OpenUsersWindow.h"

#include "users/frmUsers.h"

namespace users {

void openUsersWindow(QWidget* owner, const core::HandOver& handOver) {
    frmUsers::open(owner, handOver);
}

}  // namespace users

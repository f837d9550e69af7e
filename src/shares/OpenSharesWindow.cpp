/*
 * Forwards to frmShares::open and drops the window reference it returns.
 */
#include "shares/OpenSharesWindow.h"

#include "shares/frmShares.h"

namespace shares {

void openSharesWindow(QWidget* owner, const browse::HandOver& handOver) {
    frmShares::open(owner, handOver);
}

}  // namespace shares

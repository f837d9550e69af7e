#include "shares/OpenSharesWindow.h"

#include "shares/frmShares.h"

namespace shares {

void openSharesWindow(QWidget* owner, const core::HandOver& handOver) {
    frmShares::open(owner, handOver);
}

}  // namespace shares

#include "computer_info/OpenComputerInfoWindow.h"

#include "computer_info/frmComputerInfo.h"
#include "computer_info/frmComputerInfoWMI.h"

namespace computer_info {

void openComputerInfoWindow(QWidget* owner, const core::HandOver& handOver) {
    frmComputerInfo::open(owner, handOver);
}

void openComputerInfoWMIWindow(QWidget* owner, const core::HandOver& handOver) {
    frmComputerInfoWMI::open(owner, handOver);
}

}  // namespace computer_info

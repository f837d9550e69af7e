#include "groups/OpenGroupsWindow.h"

#include "groups/frmGroups.h"

namespace groups {

void openGroupsWindow(QWidget* owner, const core::HandOver& handOver) {
    frmGroups::open(owner, handOver);
}

}  // namespace groups

/*
 * Passes the request on to frmGroups and ignores the window it returns.
 */
#include "groups/OpenGroupsWindow.h"

#include "groups/frmGroups.h"

namespace groups {

void openGroupsWindow(QWidget* owner, const browse::HandOver& handOver) {
    frmGroups::open(owner, handOver);
}

}  // namespace groups

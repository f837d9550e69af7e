/*
 * Fills the opener table of the browse layer with one opening function per administration window.
 * The browse code can then open a window by its AdminWindow value alone, and this is the place
 * that knows both sides.
 */
#include "app/AdminWindowRegistry.h"

#include "browse/gui/AdminWindows.h"
#include "computer_info/OpenComputerInfoWindow.h"
#include "groups/OpenGroupsWindow.h"
#include "printers/OpenPrintersWindow.h"
#include "services/OpenServicesWindow.h"
#include "shares/OpenSharesWindow.h"
#include "users/OpenUsersWindow.h"

namespace app {

// main calls this before modMain::Main(), so the openers are in place by the time start-up runs.
void registerAdminWindows() {
    using browse::AdminWindow;
    browse::setAdminWindowOpener(AdminWindow::Users, users::openUsersWindow);
    browse::setAdminWindowOpener(AdminWindow::Groups, groups::openGroupsWindow);
    browse::setAdminWindowOpener(AdminWindow::ComputerInfo, computer_info::openComputerInfoWindow);
    browse::setAdminWindowOpener(AdminWindow::ComputerInfoWMI,
                                 computer_info::openComputerInfoWMIWindow);
    browse::setAdminWindowOpener(AdminWindow::Services, services::openServicesWindow);
    browse::setAdminWindowOpener(AdminWindow::Printers, printers::openPrintersWindow);
    browse::setAdminWindowOpener(AdminWindow::Shares, shares::openSharesWindow);
}

}  // namespace app

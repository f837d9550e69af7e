#include "app/AdminWindowRegistry.h"

#include "browse/gui/AdminWindows.h"
#include "groups/OpenGroupsWindow.h"
#include "users/OpenUsersWindow.h"

namespace app {

void registerAdminWindows() {
    using browse::AdminWindow;
    browse::setAdminWindowOpener(AdminWindow::Users, users::openUsersWindow);
    browse::setAdminWindowOpener(AdminWindow::Groups, groups::openGroupsWindow);
}

}  // namespace app

#include "browse/gui/AdminWindows.h"

#include <QWidget>
#include <map>

// Each subsystem's window joins here once its header exists; a block is a few lines, and a
// subsystem whose window changes its interface adjusts its own block.
#if __has_include("users/OpenUsersWindow.h")
#include "users/OpenUsersWindow.h"
#define DW_USERS_OPENER users::openUsersWindow
#elif __has_include("users/frmUsers.h")
#include "users/frmUsers.h"
#define DW_USERS_WINDOW 1
#endif
#if __has_include("groups/OpenGroupsWindow.h")
#include "groups/OpenGroupsWindow.h"
#define DW_GROUPS_OPENER groups::openGroupsWindow
#elif __has_include("groups/frmGroups.h")
#include "groups/frmGroups.h"
#define DW_GROUPS_WINDOW 1
#endif
#if __has_include("computer_info/OpenComputerInfoWindow.h")
#include "computer_info/OpenComputerInfoWindow.h"
#define DW_COMPUTER_INFO_OPENER computer_info::openComputerInfoWindow
#define DW_COMPUTER_INFO_WMI_OPENER computer_info::openComputerInfoWMIWindow
#endif
#if __has_include("services/OpenServicesWindow.h")
#include "services/OpenServicesWindow.h"
#define DW_SERVICES_OPENER services::openServicesWindow
#endif
#if __has_include("shares/OpenSharesWindow.h")
#include "shares/OpenSharesWindow.h"
#define DW_SHARES_OPENER shares::openSharesWindow
#endif
#if __has_include("printers/OpenPrintersWindow.h")
#include "printers/OpenPrintersWindow.h"
#define DW_PRINTERS_OPENER printers::openPrintersWindow
#endif

namespace browse {

namespace {

std::map<AdminWindow, AdminWindowOpener>& replacedOpeners() {
    static std::map<AdminWindow, AdminWindowOpener> openers;
    return openers;
}

[[maybe_unused]] void bringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

[[maybe_unused]] void openUsers(QWidget* owner, const HandOver& h) {
#if defined(DW_USERS_OPENER)
    DW_USERS_OPENER(owner, h);
#elif defined(DW_USERS_WINDOW)
    frmUsers::open(owner, h.UseDomain.value_or(false), h.ComputerName, h.DomainName);
#else
    (void)owner;
    (void)h;
#endif
}

[[maybe_unused]] void openGroups(QWidget* owner, const HandOver& h) {
#if defined(DW_GROUPS_OPENER)
    DW_GROUPS_OPENER(owner, h);
#elif defined(DW_GROUPS_WINDOW)
    (void)owner;
    frmGroups& window = frmGroups::instance();
    window.UseDomain(h.UseDomain.value_or(false));
    window.ComputerName(h.ComputerName);
    window.DomainName(h.DomainName);
    bringToFront(window);
#else
    (void)owner;
    (void)h;
#endif
}

AdminWindowOpener ownOpener(AdminWindow which) {
    switch (which) {
        case AdminWindow::Users:
            return openUsers;
        case AdminWindow::Groups:
            return openGroups;
#if defined(DW_COMPUTER_INFO_OPENER)
        case AdminWindow::ComputerInfo:
            return DW_COMPUTER_INFO_OPENER;
        case AdminWindow::ComputerInfoWMI:
            return DW_COMPUTER_INFO_WMI_OPENER;
#endif
#if defined(DW_SERVICES_OPENER)
        case AdminWindow::Services:
            return DW_SERVICES_OPENER;
#endif
#if defined(DW_SHARES_OPENER)
        case AdminWindow::Shares:
            return DW_SHARES_OPENER;
#endif
#if defined(DW_PRINTERS_OPENER)
        case AdminWindow::Printers:
            return DW_PRINTERS_OPENER;
#endif
        default:
            return {};
    }
}

}  // namespace

void setAdminWindowOpener(AdminWindow which, AdminWindowOpener opener) {
    if (opener)
        replacedOpeners()[which] = std::move(opener);
    else
        replacedOpeners().erase(which);
}

void openAdminWindow(AdminWindow which, QWidget* owner, const HandOver& handOver) {
    const auto replaced = replacedOpeners().find(which);
    const AdminWindowOpener opener =
        replaced != replacedOpeners().end() ? replaced->second : ownOpener(which);
    if (opener) opener(owner, handOver);
}

}  // namespace browse

#pragma once
// Which window each administration button of the main window opens. The program registers
// one opener per kind at start (app/AdminWindowRegistry); an opener sets its window's
// properties from the hand-over and shows the one window of its kind, modeless, owned by the
// main window, brought to the front when it is already open.
#include <functional>

#include "core/HandOver.h"

class QWidget;

namespace browse {

enum class AdminWindow { Users, Groups, ComputerInfo, ComputerInfoWMI, Services, Shares, Printers };
inline constexpr AdminWindow kAdminWindows[] = {
    AdminWindow::Users,           AdminWindow::Groups,   AdminWindow::ComputerInfo,
    AdminWindow::ComputerInfoWMI, AdminWindow::Services, AdminWindow::Shares,
    AdminWindow::Printers};

using AdminWindowOpener = std::function<void(QWidget* owner, const core::HandOver& handOver)>;

// Registers the opener of one kind of window and returns the one it replaces, so that a test
// that stands in for a window can put the real one back.
AdminWindowOpener setAdminWindowOpener(AdminWindow which, AdminWindowOpener opener);
bool hasAdminWindowOpener(AdminWindow which);
// Opens the window. A kind with no opener says so in a message box: a button never does
// nothing in silence.
void openAdminWindow(AdminWindow which, QWidget* owner, const core::HandOver& handOver);

}  // namespace browse

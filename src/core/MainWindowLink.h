#pragma once
// How start-up reaches the main window: the program entry registers the window's three
// hand-over steps, so that start-up needs no window header and a test can stand in for the
// window.
#include <QString>
#include <functional>

namespace modMain {

struct MainWindowLink {
    // Called first by the version check; the window is created by the first call that
    // touches it.
    std::function<void(const QString& xi_strAdsiVersion)> SetAdsiVer;
    std::function<void(const QString& xi_strOSText)> SetOS_Text;
    // Shows the window modeless, with no owner.
    std::function<void()> Show;
};

// Replaces the registered main window; steps left empty do nothing.
void SetMainWindow(MainWindowLink link);

}  // namespace modMain

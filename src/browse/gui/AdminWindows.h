#pragma once
// The hand-over from the main window's administration buttons to the windows of the other
// subsystems. A button fills a HandOver and asks for its window by kind; the window's opener
// sets the window's properties from it and shows the one window of its kind, modeless, owned
// by the main window, brought to the front when it is already open.
//
// A subsystem plugs its window in by providing the header named in AdminWindows.cpp, with one
// function `void open<Kind>Window(QWidget* owner, const browse::HandOver&)` in its namespace;
// until it does, its button opens nothing. Tests replace an opener to see what a button
// hands over.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace browse {

enum class AdminWindow { Users, Groups, ComputerInfo, ComputerInfoWMI, Services, Shares, Printers };

struct HandOver {
    // Not given to the Services and Shares windows.
    std::optional<bool> UseDomain;
    QString ComputerName;
    QString DomainName;
    // Given to the Shares window only.
    std::optional<bool> IsReadOnly;
};

using AdminWindowOpener = std::function<void(QWidget* owner, const HandOver& handOver)>;

// Replaces the opener of one kind of window; an empty opener restores the subsystem's own.
void setAdminWindowOpener(AdminWindow which, AdminWindowOpener opener);
// Opens the window; nothing happens when no subsystem provides it.
void openAdminWindow(AdminWindow which, QWidget* owner, const HandOver& handOver);

}  // namespace browse

#include "browse/gui/AdminWindows.h"

#include <map>

#include "ui/Services.h"

namespace browse {

namespace {

std::map<AdminWindow, AdminWindowOpener>& openers() {
    static std::map<AdminWindow, AdminWindowOpener> registered;
    return registered;
}

}  // namespace

AdminWindowOpener setAdminWindowOpener(AdminWindow which, AdminWindowOpener opener) {
    // On a first registration operator[] creates an empty function, which is what the caller gets
    // back.
    AdminWindowOpener previous = std::move(openers()[which]);
    openers()[which] = std::move(opener);
    return previous;
}

bool hasAdminWindowOpener(AdminWindow which) {
    const auto found = openers().find(which);
    // An entry can exist and yet hold an empty function, for instance after an empty opener was
    // put back, and calling that would throw.
    return found != openers().end() && found->second;
}

void openAdminWindow(AdminWindow which, QWidget* owner, const core::HandOver& handOver) {
    if (!hasAdminWindowOpener(which)) {
        ui::msgBox(QStringLiteral("This window is not part of this build of Dirwarden."));
        return;
    }
    // A copy: the opener may register another one while it runs.
    const AdminWindowOpener opener = openers()[which];
    opener(owner, handOver);
}

}  // namespace browse

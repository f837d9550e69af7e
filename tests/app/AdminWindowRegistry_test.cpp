// Every administration button of the main window opens a window of the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AdminWindowRegistry.h"
#include "browse/gui/AdminWindows.h"
#include "support/ScriptedUi.h"

namespace {

using browse::AdminWindow;

// Windows whose subsystem is still being built; each leaves this list when it registers.
const AdminWindow kNotBuiltYet[] = {AdminWindow::ComputerInfo, AdminWindow::ComputerInfoWMI,
                                    AdminWindow::Services};

bool notBuiltYet(AdminWindow which) {
    return std::find(std::begin(kNotBuiltYet), std::end(kNotBuiltYet), which) !=
           std::end(kNotBuiltYet);
}

TEST(AdminWindowRegistry, EveryButtonHasAnOpener) {
    app::registerAdminWindows();
    for (AdminWindow which : browse::kAdminWindows) {
        EXPECT_EQ(browse::hasAdminWindowOpener(which), !notBuiltYet(which))
            << "window kind " << static_cast<int>(which);
    }
}

TEST(AdminWindowRegistry, AKindWithoutAnOpenerSaysSoInsteadOfDoingNothing) {
    const browse::AdminWindowOpener real = browse::setAdminWindowOpener(AdminWindow::Printers, {});
    testsupport::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("This window is not part of this build of Dirwarden."));
    browse::openAdminWindow(AdminWindow::Printers, nullptr, {});
    browse::setAdminWindowOpener(AdminWindow::Printers, real);
}

}  // namespace

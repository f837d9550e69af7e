// Every administration button of the main window opens a window of the program.
#include <gtest/gtest.h>

#include "app/AdminWindowRegistry.h"
#include "browse/gui/AdminWindows.h"
#include "support/ScriptedUi.h"

namespace {

using browse::AdminWindow;

TEST(AdminWindowRegistry, EveryButtonHasAnOpener) {
    // The openers are registered at run time, so this call has to come before the loop asks for
    // them.
    app::registerAdminWindows();
    for (AdminWindow which : browse::kAdminWindows) {
        EXPECT_TRUE(browse::hasAdminWindowOpener(which))
            << "window kind " << static_cast<int>(which);
    }
}

TEST(AdminWindowRegistry, AKindWithoutAnOpenerSaysSoInsteadOfDoingNothing) {
    // Setting an opener hands back the one it replaces, and an empty one leaves the kind without
    // an opener.
    const browse::AdminWindowOpener real = browse::setAdminWindowOpener(AdminWindow::Printers, {});
    testsupport::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("This window is not part of this build of Dirwarden."));
    browse::openAdminWindow(AdminWindow::Printers, nullptr, {});
    // The registration outlives this test, so the real opener goes back for whatever runs next in
    // the process.
    browse::setAdminWindowOpener(AdminWindow::Printers, real);
}

}  // namespace

// The Services window as the main window's Services button opens it.
#include "ServicesWindowFixture.h"

#include "browse/frmDirwarden.h"
#include "directory/Binding.h"
#include "support/MainWindowDriver.h"

using namespace servicestest;

TEST_F(ServicesWindowTest, CommandsReachTheListedComputerWhateverTheMainWindowChoosesLater) {
    frmDirwarden& main = frmDirwarden::instance();
    main.show();
    // Choosing the domain raises this note, so it has to be scripted beforehand.
    ui.expectMessageStartingWith(QStringLiteral("Note: We can determine the PDC"));
    ASSERT_TRUE(testsupport::chooseDomain(kNtDomain));
    ASSERT_TRUE(testsupport::chooseComputer(QStringLiteral("[SALESPDC]")));
    click(main.cmdAdminServices);
    ASSERT_NE(frmServices::current(), nullptr);
    EXPECT_EQ(window().parentWidget(), &main);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Services On: SALESPDC"));

    // The main window moves on to another computer while the Services window stays open. The start
    // below must still go to SALESPDC, the computer handed over when the window was opened.
    ASSERT_TRUE(testsupport::chooseComputer(QStringLiteral("QUIET")));
    chooseService(QStringLiteral("Messenger"));
    click(window().cmdStart);
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Start Pending..."));
    // The window's refresh was the first read after the request and saw the pending state; this
    // second read finds the service running, which is 4.
    EXPECT_EQ(directory::ADsGetObject(kNtDomain + "/SALESPDC/Messenger")
                  ->GetProperty(QStringLiteral("Status"))
                  .toInt32(),
              4);
}

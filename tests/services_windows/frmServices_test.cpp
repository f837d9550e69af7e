#include "ServicesWindowFixture.h"

#include <QSet>

#include "core/modAPI_Error.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"

using namespace servicestest;

namespace {

// The state a second program on the same network sees now.
int32_t stateSeenElsewhere(const QString& computerName, const QString& service) {
    // Binds afresh by path and so bypasses the window. It counts as a read of the state, and can
    // move a pending service on to its final state.
    return directory::ADsGetObject(kNtDomain + u'/' + computerName + u'/' + service)
        ->GetProperty(QStringLiteral("Status"))
        .toInt32();
}

// A computer whose services cannot be had: any walk of it fails with that description.
class Unreadable final : public directory::IADs {
  public:
    QString Name() const override { return QStringLiteral("FAR"); }
    QString Class() const override { return QStringLiteral("Computer"); }
    QString ADsPath() const override { return QStringLiteral("WinNT://FARAWAY/FAR"); }
    QString GUID() const override { return QString(); }
    QString Parent() const override { return QStringLiteral("WinNT://FARAWAY"); }
    QString Schema() const override { return QString(); }
    directory::Variant Get(const QString&) override { throw failure(); }
    void Put(const QString&, const directory::Variant&) override { throw failure(); }
    void GetInfo() override {}
    void SetInfo() override {}
    directory::Variant GetProperty(const QString&) override { throw failure(); }
    void PutProperty(const QString&, const directory::Variant&) override { throw failure(); }
    directory::Variant Invoke(const QString&, const directory::VariantList&) override {
        throw failure();
    }
    bool IsContainer() const override { return true; }
    void SetFilter(const QStringList&) override {}
    std::unique_ptr<directory::Enumerator> NewEnum() override { throw failure(); }
    directory::ObjectPtr GetObject(const QString&, const QString&) override { throw failure(); }

    static directory::DirError failure() {
        return directory::DirError(directory::err::E_NOT_SUPPORTED,
                                   QStringLiteral("The services of FAR cannot be read."));
    }
};

}  // namespace

TEST_F(ServicesWindowTest, ListsTheServicesSortedAndShowsTheFirst) {
    open();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Services On: SALESPDC"));
    EXPECT_EQ(entries(window().lstServices),
              (QStringList{"Alerter", "Fax Service", "Hung Service", "Messenger", "Odd Service",
                           "Print Spooler", "Remote Procedure Call", "Sealed", "Task Scheduler",
                           "Twin Service", "Twin Service", "Workstation"}));
    EXPECT_EQ(window().lstServices->selectedRow(), 0);
    EXPECT_EQ(window().lblServiceName->text(), QStringLiteral("Alerter"));
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Running"));
    EXPECT_EQ(window().lblDependencies->text(), QStringLiteral("LanmanWorkstation"));
    EXPECT_EQ(window().lblHostName->text(), QStringLiteral("WinNT://SALES/SALESPDC"));
    EXPECT_EQ(window().lblAcctPath->text(), QStringLiteral("Not available..."));
}

TEST_F(ServicesWindowTest, ButtonsFollowTheState) {
    struct Case {
        const char* service;
        const char* state;
        const char* buttons;
        bool highlighted;
    };
    // The letters stand in button order for Start, Stop, Pause and Continue, so "-TP-" means that
    // only Stop and Pause are enabled. The highlight goes with the states that enable no button.
    const Case cases[] = {
        {"Messenger", "Stopped", "S---", false}, {"Spooler", "Running", "-TP-", false},
        {"Schedule", "Paused", "---C", false},   {"Hung", "Stop Pending...", "----", true},
        {"Odd", "Status Unknown", "----", true}, {"Sealed", "Unknown", "----", true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // This clicks every row from the top until the name matches, so Hung is read several times
        // on the way to other services. It stays in its pending stop, unlike a service that was
        // just sent a request.
        chooseService(QString::fromLatin1(c.service));
        EXPECT_EQ(window().lblServiceStatus->text(), QString::fromLatin1(c.state));
        EXPECT_EQ(enabledButtons(), QString::fromLatin1(c.buttons));
        EXPECT_EQ(statusHighlighted(), c.highlighted);
    }
}

TEST_F(ServicesWindowTest, EntriesWithOneDisplayNameLeadToTheirOwnServices) {
    open();
    // Sorting puts the two equal texts next to each other, so the second twin is at first + 1.
    const int first = entries(window().lstServices).indexOf("Twin Service");
    clickRow(first);
    const QString one = window().lblServiceName->text();
    clickRow(first + 1);
    const QString other = window().lblServiceName->text();
    // Compared as a set, because equal texts give no order between the two services.
    EXPECT_EQ((QSet<QString>{one, other}), (QSet<QString>{"TwinA", "TwinB"}));
}

TEST_F(ServicesWindowTest, StartThenStopAreSeenThroughAFreshRead) {
    open();
    chooseService(QStringLiteral("Messenger"));
    click(window().cmdStart);
    // Right after the request the service is still on its way.
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Start Pending..."));
    EXPECT_EQ(enabledButtons(), QStringLiteral("----"));
    EXPECT_TRUE(statusHighlighted());
    // Clicking the row that is already selected reads the service again. Without this click the
    // label would keep the pending state.
    clickRow(window().lstServices->currentRow());
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Running"));
    EXPECT_EQ(enabledButtons(), QStringLiteral("-TP-"));
    EXPECT_FALSE(statusHighlighted());

    click(window().cmdStop);
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Stop Pending..."));
    clickRow(window().lstServices->currentRow());
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Stopped"));
    EXPECT_EQ(enabledButtons(), QStringLiteral("S---"));
    // By now the window has read the final state, so this extra read finds 1, stopped, and not a
    // pending stop.
    EXPECT_EQ(stateSeenElsewhere(kComputer, "Messenger"), 1);
}

TEST_F(ServicesWindowTest, ARefusedPauseShowsBothMessagesAndThenRefreshes) {
    open();
    chooseService(QStringLiteral("Alerter"));
    // Another program changes the service meanwhile; the refresh shows it.
    directory::ObjectPtr elsewhere = directory::ADsGetObject(kNtDomain + "/SALESPDC/Alerter");
    elsewhere->Put("LoadOrderGroup", QStringLiteral("Changed elsewhere"));
    // Put changes only this object's cached properties; SetInfo writes them out. Without it the
    // window would still read the old group.
    elsewhere->SetInfo();

    ui.expectMessage(QStringLiteral("This service, Alerter, does not support 'Pause'."));
    ui.expectMessage(QStringLiteral("Failed to get the service type for the service, Alerter\r\n") +
                     modAPI_Error::ApiErrorText(directory::err::E_INVALID_SERVICE_CONTROL));
    click(window().cmdPause);
    // Both scripted boxes have been shown by now.
    EXPECT_FALSE(ui.pending());
    // The new group can only come from a fresh read, so the window refreshes after a refused
    // request as well as after an accepted one.
    EXPECT_EQ(window().lblOrderGroup->text(), QStringLiteral("Changed elsewhere"));
    EXPECT_EQ(window().lblServiceStatus->text(), QStringLiteral("Running"));
    EXPECT_EQ(enabledButtons(), QStringLiteral("-TP-"));
}

TEST_F(ServicesWindowTest, OnThe9xPlatformNoCommandIsOffered) {
    // Set before the window opens, because opening it already reads the first service.
    modMain::SetEnvironment(true, false, QStringLiteral("WS01"));
    open();
    // With a readable state these three would enable Stop and Pause, Start, and Continue in turn,
    // so together they cover all four buttons.
    for (const char* service : {"Spooler", "Messenger", "Schedule"}) {
        chooseService(QString::fromLatin1(service));
        EXPECT_EQ(window().lblServiceStatus->text(),
                  QStringLiteral("Can't retrieve Status in Win98"));
        EXPECT_EQ(enabledButtons(), QStringLiteral("----")) << service;
        EXPECT_TRUE(statusHighlighted());
    }
}

TEST_F(ServicesWindowTest, AComputerWithoutServicesShowsNothingToActOn) {
    for (const directory::ObjectPtr& container :
         {computer(QStringLiteral("QUIET")), directory::ObjectPtr()}) {
        core::HandOver quiet = handOver(QStringLiteral("QUIET"));
        quiet.snapshot.NtComputer = container;
        frmServices::open(nullptr, quiet);
        EXPECT_EQ(window().lstServices->count(), 0);
        EXPECT_TRUE(window().lstServices->selectedRow() < 0);
        EXPECT_EQ(enabledButtons(), QStringLiteral("----"));
        EXPECT_EQ(window().lblServiceName->text(), QString());
        EXPECT_EQ(window().lblServiceStatus->text(), QString());
        delete frmServices::current();
    }
}

TEST_F(ServicesWindowTest, AComputerWhoseServicesCannotBeHadSaysSoOnce) {
    core::HandOver far = handOver(QStringLiteral("FAR"));
    far.snapshot.NtComputer = std::make_shared<Unreadable>();
    ui.expectMessage(QStringLiteral("Error: The services of FAR cannot be read."));
    frmServices::open(nullptr, far);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Services On: FAR"));
    EXPECT_EQ(window().lstServices->count(), 0);
    EXPECT_EQ(enabledButtons(), QStringLiteral("----"));
}

TEST_F(ServicesWindowTest, ShownAgainItIsBroughtForwardOrListsTheNewChoice) {
    // The main window hands the same choice again when its button is pressed again.
    const core::HandOver choice = handOver(kComputer);
    frmServices::open(nullptr, choice);
    chooseService(QStringLiteral("Spooler"));
    frmServices* first = &window();
    frmServices::open(nullptr, choice);
    EXPECT_EQ(&window(), first);
    EXPECT_EQ(window().lblServiceName->text(), QStringLiteral("Spooler"));

    open(QStringLiteral("QUIET"));
    EXPECT_EQ(&window(), first);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Services On: QUIET"));
    EXPECT_EQ(window().lstServices->count(), 0);
    EXPECT_EQ(window().lblServiceName->text(), QString());
}

TEST_F(ServicesWindowTest, DeselectingTheEntryLeavesNoCommandOnIt) {
    open();
    chooseService(QStringLiteral("Spooler"));
    ui::ListView* list = window().lstServices;
    const int row = list->selectedRow();
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRowRect(row).center());
    ASSERT_TRUE(list->selectedRow() < 0);
    EXPECT_EQ(enabledButtons(), QStringLiteral("----"));
    EXPECT_EQ(window().lblServiceName->text(), QString());
}

TEST_F(ServicesWindowTest, AWindowClosedWhileARequestLetsEventsRunStaysClosed) {
    open();
    chooseService(QStringLiteral("Messenger"));
    // Becomes null if closing deletes the window, so the check below holds whether the window was
    // deleted or only hidden.
    QPointer<frmServices> shown(&window());
    // The close arrives while the request lets pending events run.
    QMetaObject::invokeMethod(window().cmdClose, &QPushButton::click, Qt::QueuedConnection);
    // The close is already queued, but this click is delivered directly, so the request begins
    // first and the close is handled inside it.
    click(window().cmdStart);
    EXPECT_FALSE(shown && shown->isVisible());
    // Finding the pending state, 2, shows that this is the first read since the request: a refresh
    // by the closed window would have used it up. The next read then finds 4, running.
    EXPECT_EQ(stateSeenElsewhere(kComputer, "Messenger"), 2);
    EXPECT_EQ(stateSeenElsewhere(kComputer, "Messenger"), 4);
}

// The main window driven as a user drives it, on a small in-memory network: loading, the
// domain and computer choices, the containers it keeps, the administration buttons and what
// they hand over, failures, and the windows it owns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "FakeNetwork.h"
#include "app/AdminWindowRegistry.h"
#include "browse/frmDirwarden.h"
#include "browse/frmNotes.h"
#include "browse/frmSelectWMI.h"
#include "browse/gui/AdminWindows.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/IADs.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "ui/gui/ListView.h"

namespace {

using browse::AdminWindow;
using browsetest::FakeNetwork;
using core::HandOver;
using testsupport::chooseComputer;
using testsupport::chooseDomain;

// Clicks and types in the real main window and checks its lists, the directory containers it has
// bound and the properties its buttons hand over. Openers that only record replace the
// administration windows, so a press ends in an entry of opened. The window is one instance for
// the whole program and takes its enumerator from the environment when created, so a test that
// wants Windows 2000 must switch before it touches the window. Message boxes and dialogs are
// scripted ahead of the action that shows them.
const QString kWinNtNote =
    QStringLiteral("Note: We can determine the PDC via the 'NetGetDCName' API call.");
const QString kUsersNote = QStringLiteral(
    "You must use the 'WinNT' provider to set local users -- the LDAP provider only deals with "
    "global users");
const QString kPrintersNote = QStringLiteral(
    "If a network printer is not attached to this computer, and if it is not *shared*, it will "
    "not show up here!   ");
const QString kCorp = QStringLiteral("LDAP://DC=corp,DC=example");
const QString kWs01 = QStringLiteral("LDAP://CN=WS01,CN=Computers,DC=corp,DC=example");

// One press of an administration button as the recording opener saw it: which window was asked for
// and a copy of what was handed over.
struct Opened {
    AdminWindow window;
    HandOver handOver;
};

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        useNt();
        for (AdminWindow w : browse::kAdminWindows) {
            // The opener captures the fixture, so TearDown has to remove it before the fixture is
            // gone. A window other than the main window as owner is reported at once.
            browse::setAdminWindowOpener(w, [this, w](QWidget* owner, const HandOver& h) {
                EXPECT_EQ(owner, &window());
                opened.push_back({w, h});
            });
        }
    }
    void TearDown() override {
        // The program's own windows again for the tests that follow.
        for (AdminWindow w : browse::kAdminWindows) browse::setAdminWindowOpener(w, {});
        app::registerAdminWindows();
        frmDirwarden::destroyInstance();
    }
    // The window is created by its first use, and picks its enumerator then.
    static void useNt(const QString& local = QStringLiteral("SALESWS1")) {
        // The old window would keep the enumerator it was created with, so it goes first; the next
        // call of window() then creates one for the new environment.
        frmDirwarden::destroyInstance();
        modMain::SetEnvironment(false, false, local);
    }
    static void useWin2000(const QString& local = QStringLiteral("SALESWS1")) {
        frmDirwarden::destroyInstance();
        modMain::SetEnvironment(false, true, local);
    }
    static frmDirwarden& window() { return frmDirwarden::instance(); }
    static QStringList entries(const ui::ListView* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->text(i);
        return texts;
    }
    // Gives a readable text for a null container, so a comparison fails with a message instead of
    // following a null pointer.
    static QString pathOf(const directory::ObjectPtr& object) {
        return object ? object->ADsPath() : QStringLiteral("nothing");
    }
    // The order is relied upon: the last test compares these buttons with a list of captions by
    // index.
    std::vector<QPushButton*> adminButtons() const {
        frmDirwarden& w = window();
        return {w.cmdAdminUsers,    w.cmdAdminGroups, w.cmdAdminComputers,
                w.cmdAdminServices, w.cmdAdminShares, w.cmdAdminPrinters};
    }
    int enabledAdminButtons() const {
        int n = 0;
        for (QPushButton* b : adminButtons()) n += b->isEnabled() ? 1 : 0;
        return n;
    }
    // Chooses an LDAP domain (whose note box the caller need not script) and one computer.
    void chooseLdap(const QString& computer) {
        // The note belongs to the Windows 2000 enumerator, so callers switch with useWin2000
        // first; otherwise the LDAP domain would not be in the list.
        ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
        chooseDomain(kCorp);
        chooseComputer(computer);
    }
    // Presses a button and answers the provider dialog, when one opens, with Enter.
    void press(QPushButton* button) {
        // A failed ASSERT returns from this helper and not from the test, so tests also check how
        // many openings were recorded.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    FakeNetwork net{FakeNetwork::standard()};
    testsupport::ScriptedUi ui;
    std::vector<Opened> opened;
};

TEST_F(MainWindow, LoadingShowsTheCaptionAndListsTheDomainsOnce) {
    window().SetAdsiVer(QStringLiteral("2.5"));
    window().SetOS_Text(QStringLiteral("Windows NT 4.0 Build 1381 SP 6"));
    // Asking for the window creates it but does not load it; the domains are read when it is first
    // shown.
    EXPECT_EQ(window().lstDomains->count(), 0) << "listed before loading";
    window().show();
    // Showing the window a second time must not list again: GetDomains appends, so a second
    // loading would leave four entries instead of two.
    window().hide();
    window().show();
    EXPECT_EQ(window().windowTitle(),
              QStringLiteral("Dirwarden (2.5): Windows NT 4.0 Build 1381 SP 6"));
    EXPECT_EQ(entries(window().lstDomains), QStringList({"WinNT://SALES", "WinNT://CORP"}));
    EXPECT_TRUE(entries(window().lstComputers).isEmpty());
    EXPECT_EQ(enabledAdminButtons(), 0);
    EXPECT_TRUE(window().cmdNotes->isEnabled());
    EXPECT_TRUE(window().cmdExit->isEnabled());
    EXPECT_EQ(window().NtDomain(), nullptr);
}

TEST_F(MainWindow, OnWindows2000BothProvidersAreListed) {
    useWin2000();
    window().show();
    EXPECT_EQ(entries(window().lstDomains), QStringList({"WinNT://SALES", "WinNT://CORP", kCorp}));
}

TEST_F(MainWindow, ChoosingAWinNtDomainListsItsComputersAndBindsItsContainer) {
    ASSERT_TRUE(chooseDomain(QStringLiteral("WinNT://SALES")));
    EXPECT_EQ(entries(window().lstComputers),
              QStringList({"[SALESPDC]", "SALESPDC", "SALESWS1", "SALESWS2"}));
    EXPECT_EQ(pathOf(window().NtDomain()), QStringLiteral("WinNT://SALES"));
    EXPECT_EQ(window().W2kDomain(), nullptr);
    EXPECT_EQ(enabledAdminButtons(), 0);
    EXPECT_EQ(ui.waitCursorsOpen(), 0);
    // Together with the check above: a wait cursor was really shown during the choice, and each
    // one was taken back.
    EXPECT_GT(ui.waitCursorsShown(), 0);
}

TEST_F(MainWindow, ChoosingAnLdapDomainBindsBothContainersAfterItsNote) {
    useWin2000();
    ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
    ASSERT_TRUE(chooseDomain(kCorp));
    EXPECT_EQ(pathOf(window().W2kDomain()), kCorp);
    EXPECT_EQ(pathOf(window().NtDomain()), QStringLiteral("WinNT://CORP"));
    EXPECT_EQ(entries(window().lstComputers).size(), 3);
}

TEST_F(MainWindow, EachChoiceOfADomainShowsItsNoteAgain) {
    useWin2000();
    window().show();
    for (int i = 0; i < 2; ++i) {
        ui.expectMessage(kWinNtNote);
        chooseDomain(QStringLiteral("WinNT://SALES"));
        ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
        chooseDomain(kCorp);
    }
    // Clicking the entry already chosen is a choice too.
    ui.expectMessageStartingWith(QStringLiteral("Note: The only easy way"));
    chooseDomain(kCorp);
    // Two rounds of two notes, and one for the repeated click, make 5.
    EXPECT_EQ(ui.boxes().size(), 5u);
}

TEST_F(MainWindow, ChoosingComputersEnablesTheButtonsAndBindsTheirContainers) {
    chooseDomain(QStringLiteral("WinNT://SALES"));
    ASSERT_TRUE(chooseComputer(QStringLiteral("[SALESPDC]")));
    EXPECT_EQ(enabledAdminButtons(), 6);
    // The brackets mark the controller only in the list; the path is bound without them.
    EXPECT_EQ(pathOf(window().NtComputer()), QStringLiteral("WinNT://SALESPDC"));
    EXPECT_EQ(window().W2kComputer(), nullptr);
    chooseComputer(QStringLiteral("SALESWS2"));
    EXPECT_EQ(pathOf(window().NtComputer()), QStringLiteral("WinNT://SALESWS2"));

    // A new domain disables the buttons; the computer's containers stay until the next one.
    chooseDomain(QStringLiteral("WinNT://CORP"));
    EXPECT_EQ(enabledAdminButtons(), 0);
    // Compare the domain side: a failed choice of domain drops its container, as a later test
    // checks, while the computer's container outlives a change of domain.
    EXPECT_EQ(pathOf(window().NtComputer()), QStringLiteral("WinNT://SALESWS2"));
}

TEST_F(MainWindow, ChoosingAnLdapComputerBindsBothOfItsContainers) {
    useWin2000();
    chooseLdap(kWs01);
    EXPECT_EQ(pathOf(window().W2kComputer()), kWs01);
    // The common name in the LDAP path, WS01, also names the computer for the WinNT provider.
    EXPECT_EQ(pathOf(window().NtComputer()), QStringLiteral("WinNT://WS01"));
    EXPECT_EQ(enabledAdminButtons(), 6);
}

TEST_F(MainWindow, KeyboardChoicesCountAsChoices) {
    window().show();
    window().lstDomains->setFocus();
    window().lstDomains->setCurrentRow(0);
    QTest::keyClick(window().lstDomains, Qt::Key_Down);
    EXPECT_EQ(pathOf(window().NtDomain()), QStringLiteral("WinNT://CORP"));
}

TEST_F(MainWindow, AListTakingTheFocusChoosesNothing) {
    useWin2000();
    window().show();
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Sent straight to the list, so the test does not depend on the desktop making the window
    // active. Had the list chosen an entry, a domain would be bound.
    QApplication::sendEvent(window().lstDomains, &focus);
    EXPECT_EQ(window().NtDomain(), nullptr);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(MainWindow, ClearingTheSelectionChoosesNothing) {
    chooseDomain(QStringLiteral("WinNT://SALES"));
    ui::ListView* list = window().lstDomains;
    const QRect entry = list->visualRowRect(0);
    // A click with Ctrl held on the selected entry takes the selection away, which changes the
    // selection without naming a new domain.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, entry.center());
    EXPECT_TRUE(list->selectedRow() < 0);
    EXPECT_EQ(pathOf(window().NtDomain()), QStringLiteral("WinNT://SALES"));
}

TEST_F(MainWindow, DomainEntriesAreUsedTrimmedAndComputerEntriesAsTheyStand) {
    window().show();
    window().lstDomains->addItem(QStringLiteral("  WinNT://SALES "));
    chooseDomain(QStringLiteral("  WinNT://SALES "));
    EXPECT_EQ(pathOf(window().NtDomain()), QStringLiteral("WinNT://SALES"));
    window().lstComputers->addItem(QStringLiteral(" SALESWS1"));
    // The leading blank stays in the computer's path, so binding fails and the error is shown. For
    // the domain above the blanks were cut off.
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    chooseComputer(QStringLiteral(" SALESWS1"));
    EXPECT_EQ(window().NtComputer(), nullptr);
}

// What each button hands over, for the bracketed and a plain entry of a WinNT domain and for
// a computer of an LDAP domain.
TEST_F(MainWindow, AdministrationButtonsHandOverTheirProperties) {
    struct Case {
        const char* button;
        AdminWindow window;
        // Expected UseDomain for the three choices below, in their order. An empty value means
        // that the button does not hand the property over, as with services and shares.
        std::optional<bool> useDomainOnPdc, useDomainOnPlain, useDomainOnLdap;
    } cases[] = {
        {"cmdAdminUsers", AdminWindow::Users, true, false, true},
        {"cmdAdminGroups", AdminWindow::Groups, true, false, false},
        {"cmdAdminComputers", AdminWindow::ComputerInfoWMI, true, false, false},
        {"cmdAdminServices", AdminWindow::Services, {}, {}, {}},
        {"cmdAdminShares", AdminWindow::Shares, {}, {}, {}},
        {"cmdAdminPrinters", AdminWindow::Printers, true, false, false},
    };
    useWin2000();
    const struct Choice {
        QString domain, entry, computerName;
    } choices[] = {
        {QStringLiteral("WinNT://SALES"), QStringLiteral("[SALESPDC]"), QStringLiteral("SALESPDC")},
        {QStringLiteral("WinNT://SALES"), QStringLiteral("SALESWS2"), QStringLiteral("SALESWS2")},
        {kCorp, kWs01, kWs01}};
    for (int c = 0; c < 3; ++c) {
        const Choice& choice = choices[c];
        // Under Windows 2000 both kinds of domain show a note, and the domain is chosen again in
        // each round, so one is scripted per round.
        ui.expectMessageStartingWith(QStringLiteral("Note: "));
        chooseDomain(choice.domain);
        chooseComputer(choice.entry);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.button) + " on " + choice.entry.toStdString());
            // Only the LDAP choice, index 2, brings up the note about local users; there the
            // button hands over UseDomain as true.
            if (k.window == AdminWindow::Users && c == 2) ui.expectMessage(kUsersNote);
            if (k.window == AdminWindow::Printers) ui.expectMessage(kPrintersNote);
            // Return accepts the option set at the start, WMI, which is why the table expects the
            // ComputerInfoWMI window for this button.
            if (k.window == AdminWindow::ComputerInfoWMI)
                ui.expectDialog([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
            // Leaves just this press to be counted below.
            opened.clear();
            press(window().findChild<QPushButton*>(QString::fromLatin1(k.button)));
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].window, k.window);
            const HandOver& h = opened[0].handOver;
            EXPECT_EQ(h.UseDomain, c == 0   ? k.useDomainOnPdc
                                   : c == 1 ? k.useDomainOnPlain
                                            : k.useDomainOnLdap);
            // The controller's name arrives without brackets, while an LDAP computer is handed
            // over as its whole path and not as WS01.
            EXPECT_EQ(h.ComputerName, choice.computerName);
            EXPECT_EQ(h.DomainName, choice.domain);
            EXPECT_EQ(h.IsReadOnly.has_value(), k.window == AdminWindow::Shares);
        }
    }
}

// The local name is compared in any letter case, with the brackets of a controller removed and an
// LDAP path reduced to its common name. So salesws1 may change SALESWS1, SALESPDC may change
// [SALESPDC], and ws01 may change the computer at CN=WS01.
TEST_F(MainWindow, SharesMayBeChangedOnlyOnTheLocalComputer) {
    struct Case {
        const char* local;
        bool ldap;
        const char* entry;
        bool readOnly;
    } cases[] = {
        {"SALESWS1", false, "SALESWS1", false},
        {"salesws1", false, "SALESWS1", false},
        {"SALESWS1", false, "SALESWS2", true},
        {"SALESWS1", false, "[SALESPDC]", true},
        {"SALESPDC", false, "[SALESPDC]", false},
        {"ws01", true, "", false},
        {"SALESWS1", true, "", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.local) + " " + k.entry);
        // Every case needs its own window, because the local name and the enumerator belong to the
        // environment set here.
        useWin2000(QString::fromLatin1(k.local));
        const QString domain = k.ldap ? kCorp : QStringLiteral("WinNT://SALES");
        ui.expectMessageStartingWith(QStringLiteral("Note: "));
        chooseDomain(domain);
        // The empty entry of the LDAP cases is not used; they choose WS01 by its path.
        chooseComputer(k.ldap ? kWs01 : QString::fromLatin1(k.entry));
        opened.clear();
        press(window().cmdAdminShares);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].handOver.IsReadOnly, k.readOnly);
    }
}

TEST_F(MainWindow, PrintersNoteIsShownBeforeEveryOpening) {
    chooseDomain(QStringLiteral("WinNT://SALES"));
    chooseComputer(QStringLiteral("SALESWS1"));
    for (int i = 1; i <= 2; ++i) {
        ui.expectMessage(kPrintersNote);
        press(window().cmdAdminPrinters);
        // The recordings are not cleared between presses, so the count follows i: 1 after the
        // first press, 2 after the second.
        EXPECT_EQ(opened.size(), static_cast<size_t>(i));
    }
}

TEST_F(MainWindow, ProviderDialogChoosesTheComputerInformationWindow) {
    chooseDomain(QStringLiteral("WinNT://SALES"));
    chooseComputer(QStringLiteral("SALESWS1"));
    // The function runs when the press below opens the dialog, so it has to be queued before. It
    // checks the captions and then picks ADSI with the mouse.
    ui.expectDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString());
        const QStringList captions = {"Use &WMI format", "Use &ADSI format", "OK"};
        const QStringList names = {"optWmiSelect(0)", "optWmiSelect(1)", "cmdOK"};
        for (int i = 0; i < 3; ++i) {
            auto* control = d.findChild<QAbstractButton*>(names[i]);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->text(), captions[i]);
            EXPECT_EQ(control->accessibleDescription(), names[i]);
        }
        QTest::mouseClick(d.findChild<QRadioButton*>(QStringLiteral("optWmiSelect(1)")),
                          Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    press(window().cmdAdminComputers);
    // Each opening starts again with the WMI option.
    ui.expectDialog([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("optWmiSelect(0)"))->isChecked());
        QTest::keyClick(&d, Qt::Key_Enter);
    });
    press(window().cmdAdminComputers);
    ASSERT_EQ(opened.size(), 2u);
    // The first press chose ADSI and leads to ComputerInfo; the second accepted the option set at
    // the start and leads to ComputerInfoWMI.
    EXPECT_EQ(opened[0].window, AdminWindow::ComputerInfo);
    EXPECT_EQ(opened[1].window, AdminWindow::ComputerInfoWMI);
}

TEST_F(MainWindow, ProviderDialogIgnoresEscape) {
    chooseDomain(QStringLiteral("WinNT://SALES"));
    chooseComputer(QStringLiteral("SALESWS1"));
    ui.expectDialog([](QDialog& d) {
        // Makes the dialog visible, so that isVisible can tell whether a key closed it.
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // Return does close it, which shows that the check after Escape was able to fail.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    press(window().cmdAdminComputers);
}

TEST_F(MainWindow, AnUnreachableDomainIsReportedAndTheWindowStaysUsable) {
    chooseDomain(QStringLiteral("WinNT://SALES"));
    chooseComputer(QStringLiteral("SALESWS1"));
    // Made unreachable only after SALES and a computer were chosen, so there are entries, enabled
    // buttons and a bound domain that the failure has to clear away.
    net.domains()[1].unreachable = true;
    ui.expectMessage(QStringLiteral("Error: The network path was not found."));
    chooseDomain(QStringLiteral("WinNT://CORP"));
    EXPECT_EQ(ui.waitCursorsOpen(), 0);
    EXPECT_TRUE(entries(window().lstComputers).isEmpty());
    EXPECT_EQ(enabledAdminButtons(), 0);
    // Nothing stays bound to the domain chosen before.
    EXPECT_EQ(pathOf(window().NtDomain()), QStringLiteral("nothing"));

    // The failure leaves no lasting state: the first domain lists its four entries again.
    chooseDomain(QStringLiteral("WinNT://SALES"));
    EXPECT_EQ(entries(window().lstComputers).size(), 4);
}

TEST_F(MainWindow, AnUnreachableComputerIsReportedAndLeavesTheButtonsDisabled) {
    // Index 2 is SALESWS2, in the order SALESPDC, SALESWS1, SALESWS2.
    net.domains()[0].computers[2].unreachable = true;
    chooseDomain(QStringLiteral("WinNT://SALES"));
    chooseComputer(QStringLiteral("SALESWS1"));
    ui.expectMessage(QStringLiteral("Error: The network path was not found."));
    chooseComputer(QStringLiteral("SALESWS2"));
    EXPECT_EQ(ui.waitCursorsOpen(), 0);
    // The buttons had been enabled by the successful choice of SALESWS1, so the failed choice
    // really turned them off.
    EXPECT_EQ(enabledAdminButtons(), 0);
    // Still the computer before it, which no button can reach now.
    EXPECT_EQ(pathOf(window().NtComputer()), QStringLiteral("WinNT://SALESWS1"));
}

TEST_F(MainWindow, ALoadingFailureIsReportedAndTheWindowStillOpens) {
    // Takes over the WinNT: prefix with a function that throws, so listing the domains fails while
    // the window is loading.
    directory::registerProvider(QStringLiteral("WinNT:"),
                                [](const QString&) -> directory::ObjectPtr {
                                    throw directory::DirError(directory::err::E_FAIL);
                                });
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    window().show();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().lstDomains->count(), 0);
}

TEST_F(MainWindow, NotesWindowExistsOnceAndClosesWithTheMainWindow) {
    window().show();
    QTest::mouseClick(window().cmdNotes, Qt::LeftButton);
    // A QPointer becomes null when its object is deleted, so the last check can tell a deleted
    // notes window from a merely hidden one.
    QPointer<frmNotes> notes = window().notesWindow();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("ADSI Notes"));
    EXPECT_EQ(notes->parentWidget(), &window());
    QTest::mouseClick(window().cmdNotes, Qt::LeftButton);
    EXPECT_EQ(window().notesWindow(), notes.data());
    // The second press reused the open window instead of adding another child.
    EXPECT_EQ(window().findChildren<frmNotes*>().size(), 1);

    QTest::keyClick(window().lstDomains, Qt::Key_Escape);
    // Deferred deletions wait for the event loop, which does not run here; this carries them out
    // so that the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(notes);
}

TEST_F(MainWindow, ClosedNotesWindowIsReadAfreshOnTheNextOpening) {
    window().show();
    QTest::mouseClick(window().cmdNotes, Qt::LeftButton);
    QPointer<frmNotes> first = window().notesWindow();
    // Escape is typed into the text box, not the window itself: it must close the notes from where
    // the focus usually is.
    QTest::keyClick(first->RichTextBox1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    QTest::mouseClick(window().cmdNotes, Qt::LeftButton);
    EXPECT_TRUE(window().notesWindow());
}

// Assistive technology and tests find every control by its name.
TEST_F(MainWindow, EveryControlCarriesItsNameAndListsAreLabelled) {
    window().show();
    const QStringList names = {"lblCaption(0)",     "lstDomains",       "lblCaption(1)",
                               "lstComputers",      "cmdAdminUsers",    "cmdAdminGroups",
                               "cmdAdminComputers", "cmdAdminServices", "cmdAdminShares",
                               "cmdAdminPrinters",  "cmdNotes",         "cmdExit"};
    for (const QString& name : names) {
        QWidget* control = window().findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_EQ(control->accessibleDescription(), name);
    }
    EXPECT_EQ(window().lblCaption[0]->text(), QStringLiteral("Select Domain:"));
    EXPECT_EQ(window().lblCaption[0]->buddy(), window().lstDomains);
    EXPECT_EQ(window().lblCaption[1]->text(), QStringLiteral("Select Computer:"));
    EXPECT_EQ(window().lblCaption[1]->buddy(), window().lstComputers);
    const QStringList captions = {"&Users",    "&Groups", "&Computer Info",
                                  "Ser&vices", "S&hares", "&Printers"};
    // Compared by position, so captions and adminButtons must keep the same order. The ampersand
    // marks the access key, such as V in Ser&vices.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(adminButtons()[i]->text(), captions[i]);
}

}  // namespace

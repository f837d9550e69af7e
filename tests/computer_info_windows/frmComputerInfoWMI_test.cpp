// The Computer Info (WMI) window: this computer read as it is, other computers only with the
// name and password of one of their administrators, asked once.
#include <sys/utsname.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include "InfoWindowTest.h"
#include "computer_info/frmComputerInfoWMI.h"
#include "computer_info/frmLogon.h"
#include "core/modAPI_Error.h"
#include "directory/ErrorCodes.h"

using namespace infotest;
namespace err = directory::err;

namespace {

// The base constructor has already named this machine "WS9" when the window is built, and the base
// destructor runs after the window is gone. Tests that need a second or a fresh window make a
// local one and leave this one unopened.
class WmiWindow : public InfoWindowTest {
  protected:
    frmComputerInfoWMI window;

    // The Logon dialog, filled as typed and confirmed with OK; it counts how often it is shown.
    void expectLogon(const QString& user, const QString& password) {
        // The handler runs later, inside the open() of the test, when expectLogon has long
        // returned. The name and the password are therefore captured by value, as references to
        // the parameters would dangle by then.
        ui.expectDialog<frmLogon>([this, user, password](frmLogon& d) {
            ++logons;
            // Has to be sampled while the dialog is up; once open() returns, the wait cursors are
            // gone again.
            waitCursorsDuringLogon = ui.waitCursorsOpen();
            EXPECT_EQ(d.windowTitle(), "Logon");
            EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
            d.txtUserID->setText(user);
            d.txtPassword->setText(password);
            click(d.cmdOK);
        });
    }
    // Builds the expected message with the program's own error text, so the tests pin the target
    // and the error number, not the wording of the error. The target is given as the message shows
    // it: "fs1" for the entry "FS1".
    QString couldNotConnect(const QString& target, int32_t number) {
        return "Could not connect to the server, " + target +
               "\r\nError: " + modAPI_Error::ApiErrorText(number);
    }
    QStringList wmiLabels() const {
        QStringList texts;
        // The order here is the order of the expected values in the first test; a label moved or
        // added in one place has to be moved or added in the other.
        for (QLabel* l :
             {window.lblDesc, window.lblDomain, window.lblNumProcessors, window.lblSystemType,
              window.lblOwner, window.lblTotalPhysicalMemory, window.lblVersion,
              window.lblBuildType, window.lblComputerCaption, window.lblOrganization,
              window.lblFreePhysicalMem, window.lblFreeVirtualMem})
            texts.append(l->text());
        return texts;
    }
    // Looks at the fixture's own window only. The title is still the one without a computer name,
    // and the joined texts are empty only if each of the labels is.
    bool nothingShown() const {
        return window.windowTitle() == "Computer Info (WMI)" &&
               wmiLabels().join(QString()).isEmpty() && window.lstSessions->count() == 0 &&
               window.lstResources->count() == 0;
    }

    int logons = 0;
    // No real count is negative, so -1 tells a dialog that never came from one shown without wait
    // cursors.
    int waitCursorsDuringLogon = -1;
};

}  // namespace

TEST_F(WmiWindow, ARemoteComputerRefusedAtFirstIsReadWithTheTypedCredentials) {
    // Blanks typed around the name and the password are not part of them.
    expectLogon("  boss ", " fake-boss-1  ");
    // open() sees the leading bracket and says so in the hand-over; the brackets are not part of
    // the name, hence the title "Computer Info For: FS1".
    open(window, kSales, "[FS1]");
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(waitCursorsDuringLogon, 2);  // over the window and over the screen
    EXPECT_EQ(ui.waitCursorsOpen(), 0);
    EXPECT_EQ(window.windowTitle(), "Computer Info For: FS1");
    EXPECT_EQ(wmiLabels(),
              (QStringList{"AT/AT COMPATIBLE", "SALES", "2", "x86-based PC", "Sales IT",
                           "1073209344", "4.0.1381", "Uniprocessor Free",
                           "Microsoft Windows NT Server", "Example Sales Ltd", "65536", "409600"}));
    EXPECT_EQ(window.lstSessions->count(), 2);
    EXPECT_EQ(window.lstResources->count(), 3);
    // The password serves the connection only and must be gone from the window once loading is
    // over, here after success and in the next test after a refusal.
    EXPECT_FALSE(window.holdsPassword());
}

TEST_F(WmiWindow, CredentialsRefusedAgainGiveOneMessageAndNothingElseIsRead) {
    const std::pair<const char*, const char*> refused[] = {
        {"boss", "fake-boss-2"},  // a wrong password
        {"jo", "fake-jo-1"},      // no administrator of the computer
        {"", ""},
    };
    // Each pass takes a new window and sets the count back, so a count of 1 means one question per
    // window, with no second try after the refusal. An empty name and password end the same way as
    // wrong ones.
    for (const auto& [user, password] : refused) {
        frmComputerInfoWMI shown;
        logons = 0;
        expectLogon(user, password);
        // Dialog and message have to be scripted before open(), because showing the window loads
        // it and both appear before that call returns.
        ui.expectMessage(couldNotConnect("fs1", err::WBEM_E_ACCESS_DENIED));
        open(shown, kSales, "FS1");
        EXPECT_EQ(logons, 1) << user;
        EXPECT_EQ(shown.windowTitle(), "Computer Info (WMI)");
        EXPECT_EQ(shown.lblComputerCaption->text(), "");
        EXPECT_EQ(shown.lstSessions->count(), 0);
        EXPECT_FALSE(shown.holdsPassword());
        EXPECT_EQ(ui.waitCursorsOpen(), 0);
    }
}

TEST_F(WmiWindow, TheLogonDialogHasNoWayOutButOK) {
    ui.expectDialog<frmLogon>([](frmLogon& d) {
        // Escape and a direct reject() are the two usual ways to cancel a dialog; after both it
        // must still be visible.
        QTest::keyClick(&d, Qt::Key_Escape);
        d.reject();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(d.cmdOK->isDefault());
        d.txtUserID->setText("boss");
        d.txtPassword->setText("fake-boss-1");
        // Return in the password box reaches OK as the default button, so the dialog closes
        // without a click.
        QTest::keyClick(d.txtPassword, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    open(window, kSales, "FS1");
    EXPECT_EQ(window.lblDomain->text(), "SALES");
}

TEST_F(WmiWindow, AComputerThatCannotBeReachedIsNamedByItsTarget) {
    // The target of an LDAP entry is its short name in lower case; APP1 keeps no management data.
    ui.expectMessage(couldNotConnect("app1", err::E_RPC_SERVER_UNAVAILABLE));
    // No Logon dialog is scripted: a computer that does not answer leads straight to the message,
    // since other credentials would not help.
    open(window, kCorp, kApp1);
    EXPECT_TRUE(nothingShown());

    // A name the network does not know gives the same error number as a known computer without
    // management data. nothingShown() would look at the fixture's window, so the title is checked
    // directly.
    frmComputerInfoWMI unknown;
    ui.expectMessage(couldNotConnect("nope", err::E_RPC_SERVER_UNAVAILABLE));
    open(unknown, kSales, "NOPE");
    EXPECT_EQ(unknown.windowTitle(), "Computer Info (WMI)");
}

TEST_F(WmiWindow, ThisComputerIsReadAsItIsWhateverTheCaseOfItsName) {
    QTemporaryDir dir;
    QFile release(dir.filePath("os-release"));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.write("PRETTY_NAME=\"Test Linux 1.0\"\n");
    // Closing writes the buffered text out; before that the provider could find the file empty.
    release.close();
    platform::wmi::LinuxSources sources;
    sources.osRelease = release.fileName();
    // Declared after the temporary folder, so this scope ends before the folder and its os-release
    // file are removed.
    testsupport::WmiProviderScope local(sources);
    utsname u{};
    // Version and machine type come from the running system, so the expected values are asked for
    // at run time and hold on whatever machine runs the test.
    uname(&u);

    struct Case {
        const char* localName;
        QString domain;
        QString entry;
        QString caption;
    };
    // The names differ from the local one in case only. For the LDAP entry the short name APP1 is
    // what matches "App1", while the title keeps the whole path; the title of "fs1" likewise keeps
    // the case of the entry.
    const Case cases[] = {
        {"fs1", kSales, "[FS1]", "Computer Info For: FS1"},
        {"FS1", kSales, "fs1", "Computer Info For: fs1"},
        {"App1", kCorp, kApp1, "Computer Info For: " + kApp1},
    };
    for (const Case& c : cases) {
        modMain::SetEnvironment(false, true, QString::fromLatin1(c.localName));
        frmComputerInfoWMI shown;  // no Logon dialog is scripted: none may come
        open(shown, c.domain, c.entry);
        EXPECT_EQ(shown.windowTitle(), c.caption);
        EXPECT_EQ(shown.lblComputerCaption->text(), "Test Linux 1.0");
        EXPECT_EQ(shown.lblVersion->text(), QString::fromLocal8Bit(u.release));
        EXPECT_EQ(shown.lblSystemType->text(), QString::fromLocal8Bit(u.machine));
        // The flag turns true only if the whole text is a number: "1073209344" passes, "1024 MB"
        // would not.
        bool bare = false;
        shown.lblTotalPhysicalMemory->text().toLongLong(&bare);
        EXPECT_TRUE(bare) << shown.lblTotalPhysicalMemory->text().toStdString();
        EXPECT_GT(shown.lstSessions->count(), 0) << c.localName;
    }
}

TEST_F(WmiWindow, WithoutALocalNameEveryComputerIsRemote) {
    // An empty local name must not match any entry, so FS1 is treated as remote and the Logon
    // dialog comes.
    modMain::SetEnvironment(false, true, QString());
    expectLogon("boss", "fake-boss-1");
    open(window, kSales, "FS1");
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(window.lblComputerCaption->text(), "Microsoft Windows NT Server");
}

TEST_F(WmiWindow, AWindowHandedAnotherComputerConnectsToThatOne) {
    expectLogon("boss", "fake-boss-1");
    // The address is kept to show below that the second call reuses the same window instead of
    // making another.
    frmComputerInfoWMI* opened =
        &frmComputerInfoWMI::open(nullptr, testsupport::handOverFor(kSales, "FS1", false));
    EXPECT_EQ(opened->lblOrganization->text(), "Example Sales Ltd");

    // The second computer needs a logon of its own, and a name qualified with its domain is
    // accepted too.
    expectLogon("SALES\\boss", "fake-boss-1");
    frmComputerInfoWMI& again =
        frmComputerInfoWMI::open(nullptr, testsupport::handOverFor(kSales, "WS2", false));
    EXPECT_EQ(&again, opened);
    EXPECT_EQ(again.windowTitle(), "Computer Info For: WS2");
    EXPECT_EQ(again.lblComputerCaption->text(), "Microsoft Windows NT Workstation");
    EXPECT_EQ(again.lblOrganization->text(), "");  // not kept from the computer before
    // FS1 lists two sessions; any left here would be remains of the first computer.
    EXPECT_EQ(again.lstSessions->count(), 0);
    again.close();
    // No event loop runs in the test, so the deletion that closing puts off is carried out by
    // hand; until then current() would still name the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmComputerInfoWMI::current(), nullptr);
}

TEST_F(WmiWindow, AWindowClosedBehindItsLogonDialogClosesOnceTheDialogIsDone) {
    // Turns null when the window is destroyed, so its end can be checked without touching a dead
    // object.
    QPointer<frmComputerInfoWMI> opened;
    ui.expectDialog<frmLogon>([&](frmLogon& d) {
        // The window is already the current one although the call that opens it has not returned:
        // the dialog runs inside that call.
        opened = frmComputerInfoWMI::current();
        ASSERT_TRUE(opened);
        opened->close();
        // What the dialog's own loop does with what the closed window asks for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failed ASSERT leaves only this lambda, not the test, which is why the pointer is
        // checked again after open() returns.
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isVisible());
        d.txtUserID->setText("boss");
        d.txtPassword->setText("fake-boss-1");
        click(d.cmdOK);
    });
    frmComputerInfoWMI::open(nullptr, testsupport::handOverFor(kSales, "FS1", false));
    ASSERT_TRUE(opened);
    // The handler that asked finished with what the dialog answered.
    EXPECT_EQ(opened->lblDomain->text(), "SALES");
    EXPECT_FALSE(opened->holdsPassword());
    // The deletion held back during the dialog happens only here: the window was still alive in
    // the checks above and is gone after this.
    for (int i = 0; i < 2; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opened);
    EXPECT_EQ(frmComputerInfoWMI::current(), nullptr);
}

TEST_F(WmiWindow, TheTypedPasswordIsOverwrittenInTheBoxItselfAndStillReachesTheWindow) {
    QString seen;
    ui.expectDialog<frmLogon>([&](frmLogon& d) {
        d.txtUserID->setText("boss");
        d.txtPassword->setText("fake-boss-1");
        // A copy that shares the characters of the box: they are the ones to overwrite.
        seen = d.txtPassword->text();
        click(d.cmdOK);
    });
    open(window, kSales, "FS1");
    EXPECT_EQ(window.lblDomain->text(), "SALES");  // connected with what was typed
    // "fake-boss-1" has 11 characters, and each is now zero with the length unchanged. Had the box
    // merely been given a new text, this copy would still hold the password.
    EXPECT_EQ(seen, QString(11, QChar(0)));
}

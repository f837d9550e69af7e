// The Users window driven on the local accounts of a member computer: what a selection shows
// on the three tabs, the check boxes, the expiry button and dialog, the lock-out, the password,
// rename and delete paths with their messages, and the refresh that follows a change.
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QTest>

#include "UsersWindowFixture.h"
#include "users/frmChangePassword.h"
#include "users/frmCreateNewUser.h"
#include "users/frmRenameUser.h"
#include "users/frmUserExpires.h"

namespace userswindow {
namespace {

// The apostrophe after "provider" is part of the expected text, here and in the next message.
const QString kCantAndMust = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Must change password' at the same "
    "time with the WinNT provider'");
const QString kCantAndNever = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Password never expires' at the same "
    "time with the WinNT provider'");
// The entry the flag list shows for accounts that carry the 512 bit, such as kiosk and Admin.
const QString kNormal =
    QStringLiteral("This is a default account type that represents a typical user");
// Sorted without regard to case: kiosk comes before Zoë, although a plain character comparison
// would put the capital Z first. The network lists kiosk before Admin, so the order also shows
// that the window sorts.
const QStringList kWs01Users = {"Admin", "kiosk", "lee", "temp", "Zoë"};

// Formats with the default locale, so that the expected date follows the same short format as the
// label it is compared with.
QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Admin is never selected by hand here; all the values below come from the selection the window
// makes itself on opening.
TEST_F(UsersWindow, OpensOnTheFirstUserInSortedOrderAndFillsEveryTab) {
    open("WS01");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Administer Users"));
    EXPECT_EQ(entries(window->lstUsers), kWs01Users);
    EXPECT_EQ(selected(), QStringLiteral("Admin"));

    EXPECT_EQ(window->txtDesc->text(), QStringLiteral("local admin"));
    // The network's 2027-03-01 in the US short format, so this line relies on the default locale
    // being a US English one.
    EXPECT_EQ(text("lblUserExpireDate"), QStringLiteral("3/1/27"));
    // The caption depends on the account: one with an expiry date offers to remove it, one without
    // offers to set it.
    EXPECT_EQ(window->cmdExpireUserAcct->text(), QStringLiteral("Don't E&xpire User Acct."));
    // Admin's flags include 65536, so its password has no expiry date to show.
    EXPECT_EQ(text("lblPassExpireDate"), QStringLiteral("N/A"));
    EXPECT_EQ(text("lblIsAcctDisabled"), QStringLiteral("False"));
    // The object name really starts with "lb" and not "lbl"; findChild needs it spelt this way.
    EXPECT_EQ(text("lbIsAcctLocked"), QStringLiteral("False"));
    EXPECT_EQ(text("lblLastLogon"), QStringLiteral("N/A"));
    EXPECT_TRUE(window->chkPwdNeverExpires->isChecked());
    EXPECT_TRUE(window->chkAcctEnabled->isChecked());
    EXPECT_FALSE(window->chkMustChangePwd->isChecked());
    EXPECT_FALSE(window->cmdClearLockout->isEnabled());
    EXPECT_FALSE(window->cmdUpdate->isEnabled());

    EXPECT_EQ(text("lblADsPath"), QStringLiteral("WinNT://SALES/WS01/Admin"));
    EXPECT_EQ(text("lblADsClass"), QStringLiteral("User"));
    // A group number the window has no name for is still shown, marked as unknown; 513 in the next
    // test does get a name.
    EXPECT_EQ(text("lblPrimaryGroupID"), QStringLiteral("1000 [Unknown]"));
    EXPECT_TRUE(text("lblPasswordAge").endsWith(QStringLiteral(" days")));
    EXPECT_TRUE(text("lblPasswordExpired").isEmpty());
    // 66048 is 0x10000 + 0x200, and each of the two bits gives one entry.
    EXPECT_EQ(entries(window->lstUserFlags),
              QStringList({QStringLiteral("Password doesn't expire"), kNormal}));

    // Only the first tab's frame is showing until another tab is chosen.
    EXPECT_TRUE(window->fraUserInfo[0]->isVisible());
    // isVisible() is true only if the parents are showing as well, so these checks rely on open()
    // having shown the window.
    EXPECT_FALSE(window->fraUserInfo[2]->isVisible());
    window->TabStrip1->setCurrentIndex(2);
    EXPECT_TRUE(window->fraUserInfo[2]->isVisible());
    EXPECT_FALSE(window->fraUserInfo[0]->isVisible());
    EXPECT_EQ(entries(window->lstAllGroups), QStringList({"Operators", "Users"}));
    // Admin is a member of Users alone, while the other list offers every group of the computer.
    EXPECT_EQ(entries(window->lstBelongsToGroups), QStringList({"Users"}));
}

TEST_F(UsersWindow, ASelectionRefillsTheTabsAndTheMembershipList) {
    open("WS01");
    // The third tab stays in front throughout, so the checks on the other tabs' fields show that a
    // selection fills hidden frames too.
    window->TabStrip1->setCurrentIndex(2);
    select("kiosk");
    EXPECT_EQ(entries(window->lstBelongsToGroups), QStringList({"Operators", "Users"}));
    EXPECT_EQ(window->txtFullName->text(), QStringLiteral("Lobby Kiosk"));
    // An expiry of "never" reads as N/A, and the button therefore offers to set one.
    EXPECT_EQ(text("lblUserExpireDate"), QStringLiteral("N/A"));
    EXPECT_EQ(window->cmdExpireUserAcct->text(), QStringLiteral("E&xpire User Acct."));
    EXPECT_EQ(text("lblHomeDirectory"), QStringLiteral("C:\\Home\\kiosk"));
    EXPECT_EQ(text("lblLogonScript"), QStringLiteral("kiosk.cmd"));
    EXPECT_EQ(text("lblProfile"), QStringLiteral("C:\\Profiles\\kiosk"));
    EXPECT_EQ(text("lblMaxStorage"), QStringLiteral("5000"));
    EXPECT_EQ(text("lblPrimaryGroupID"), QStringLiteral("513 [Global/Users]"));
    EXPECT_EQ(entries(window->lstUserFlags), QStringList({kNormal}));
    // Filling the boxes is no edit of them.
    EXPECT_FALSE(window->cmdUpdate->isEnabled());

    // Zoë belongs to no group, so the memberships of kiosk must be cleared and not merely added
    // to. Her flags, 514, contain the disabled bit 2.
    select("Zoë");
    EXPECT_TRUE(entries(window->lstBelongsToGroups).isEmpty());
    EXPECT_EQ(text("lblIsAcctDisabled"), QStringLiteral("True"));
    EXPECT_FALSE(window->chkAcctEnabled->isChecked());
}

TEST_F(UsersWindow, AComputerWithoutUsersSelectsNothing) {
    open("EMPTY");
    EXPECT_EQ(window->lstUsers->count(), 0);
    // Qt's value for no current row.
    EXPECT_EQ(window->lstUsers->currentRow(), -1);
    for (const char* name : {"lblADsPath", "lblUserExpireDate", "lblPassExpireDate",
                             "lblPrimaryGroupID", "lblPasswordAge", "lblIsAcctDisabled"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
    EXPECT_TRUE(window->txtDesc->text().isEmpty());
    // Actions that need an account are disabled without a selection, while adding one stays
    // possible.
    EXPECT_FALSE(window->cmdDeleteUser->isEnabled());
    EXPECT_FALSE(window->chkAcctEnabled->isEnabled());
    EXPECT_TRUE(window->cmdAddUser->isEnabled());
}

TEST_F(UsersWindow, LongValuesShowWholeAndFromTheirStart) {
    const QString description = QStringLiteral("Local administrator of the lobby computer, ") +
                                QStringLiteral("kept for the yearly audit and nothing else");
    // The long text is stored before the window opens, so the window meets it on its very first
    // fill.
    directory::IADsUser admin = localUser(QStringLiteral("Admin"));
    admin.setDescription(description);
    // Setting the property changes only the local object; SetInfo writes it to the directory.
    admin->SetInfo();
    open("WS01");
    // Lets pending layout work finish, since the geometry measured below would otherwise be out of
    // date.
    QApplication::processEvents();

    // The 168 logon-hour digits are far wider than the window: they go on to further lines.
    QLabel* hours = window->lblLogonHours;
    // One digit for each hour of a week: 7 × 24 = 168.
    ASSERT_EQ(hours->text().size(), 168);
    const QFontMetrics metrics(hours->font());
    const QRect room = hours->contentsRect();
    const int digitsPerLine = room.width() / metrics.horizontalAdvance(u'1');
    // Guards the division below against a label narrower than one digit.
    ASSERT_GT(digitsPerLine, 0);
    // The number of lines is rounded up. With 50 digits to a line, (168 + 49) / 50 gives 4 lines,
    // and the label must be at least four text heights tall.
    EXPECT_GE(room.height(), (168 + digitsPerLine - 1) / digitsPerLine * metrics.height());
    // The right edge is converted to window coordinates, so a label that wraps but sticks out of
    // the window still fails.
    EXPECT_LE(hours->mapTo(window.get(), room.bottomRight()).x(), window->width());

    EXPECT_EQ(window->txtDesc->text(), description);
    // With the cursor at the start, the box shows the beginning of a text too long for it and not
    // its end.
    EXPECT_EQ(window->txtDesc->cursorPosition(), 0);
}

TEST_F(UsersWindow, CheckBoxChangesThatSucceedRefreshToTheFirstUser) {
    open("WS01");
    select("kiosk");
    // kiosk starts enabled, so this click clears the box and disables the account.
    window->chkAcctEnabled->click();
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    EXPECT_TRUE(localUser("kiosk").AccountDisabled().toBool());

    // The refresh has moved the selection to Admin, so kiosk must be chosen again before each
    // further change, or the click would alter the wrong account.
    select("kiosk");
    EXPECT_FALSE(window->chkAcctEnabled->isChecked());
    window->chkPwdNeverExpires->click();
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    // Read from the store and not from the box, which would show the click even if nothing had
    // been saved.
    EXPECT_TRUE(localFlags("kiosk") & 0x10000);

    select("kiosk");
    window->chkCannotChangePwd->click();
    // 0x40 is the flag for a password the user cannot change.
    EXPECT_TRUE(localFlags("kiosk") & 0x40);
    // None of the three successful changes brought up a message.
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(UsersWindow, RefusedPasswordSettingsShowTheirMessageAndStillRefresh) {
    open("WS01");
    // temp has pwdLastSet 0, which means the password must be changed at the next logon, and that
    // conflicts with the box clicked below.
    select("temp");
    // Answers are queued before the click, because the message box opens and has to be closed
    // while click() is still running.
    ui.expectMessage(kCantAndMust);
    window->chkCannotChangePwd->click();
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    // The refusal must leave the stored flag unset as well.
    EXPECT_FALSE(localFlags("temp") & 0x40);

    // The refresh has selected Admin, whose password never expires. Demanding a password change is
    // refused for that account, with this message.
    ui.expectMessage(kCantAndNever);
    window->chkMustChangePwd->click();
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    // The click had ticked the box; the refresh fills it again from the account, which is
    // unchanged.
    EXPECT_FALSE(window->chkMustChangePwd->isChecked());
}

TEST_F(UsersWindow, ARefusedEnableKeepsTheClickedStateAndDoesNotRefresh) {
    open("WS01");
    select("kiosk");
    // Someone else deletes the account while the window shows it.
    directory::IADsContainer(directory::ADsGetObject(QStringLiteral("WinNT://SALES/WS01")))
        .Delete(QStringLiteral("user"), QStringLiteral("kiosk"));
    // Only the beginning is compared, as the rest of the text comes from the failed operation.
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    // The box was ticked, so the click clears it and asks to disable an account that no longer
    // exists.
    window->chkAcctEnabled->click();
    EXPECT_EQ(selected(), QStringLiteral("kiosk"));
    EXPECT_FALSE(window->chkAcctEnabled->isChecked());
    // kiosk is gone from the store but still listed, which shows that the list was not read again.
    EXPECT_EQ(entries(window->lstUsers), kWs01Users);
}

TEST_F(UsersWindow, ExpiryIsSetThroughTheDialogAndRemovedWithoutIt) {
    open("WS01");
    select("kiosk");
    // Cancel changes nothing.
    ui.expectDialog<frmUserExpires>([](frmUserExpires& d) { d.cmdCancel->click(); });
    // The click returns only after the dialog has closed; the queued function runs while it is
    // open.
    window->cmdExpireUserAcct->click();
    EXPECT_EQ(selected(), QStringLiteral("kiosk"));
    EXPECT_EQ(text("lblUserExpireDate"), QStringLiteral("N/A"));

    // A day count that is no number is refused and the dialog stays usable.
    ui.expectDialog<frmUserExpires>([this](frmUserExpires& dialog) {
        dialog.txtDaysTillExpire->setText(QStringLiteral("abc"));
        // Queued from inside the dialog's own script, just before the OK click that triggers it.
        ui.expectMessageStartingWith(QStringLiteral("The days till expiration must be a number"));
        dialog.cmdOK->click();
        // Proves that the refusal left the same dialog open, so the second OK below can succeed in
        // it.
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtDaysTillExpire->setText(QStringLiteral("7"));
        dialog.cmdOK->click();
    });
    window->cmdExpireUserAcct->click();
    // The jump to Admin marks the successful change; after Cancel the selection had stayed on
    // kiosk.
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    select("kiosk");
    EXPECT_EQ(text("lblUserExpireDate"), shortDate(QDate::currentDate().addDays(7)));
    EXPECT_EQ(window->cmdExpireUserAcct->text(), QStringLiteral("Don't E&xpire User Acct."));

    // No dialog is queued this time: with an expiry set, the button removes it directly.
    window->cmdExpireUserAcct->click();
    select("kiosk");
    EXPECT_EQ(text("lblUserExpireDate"), QStringLiteral("N/A"));
    EXPECT_EQ(window->cmdExpireUserAcct->text(), QStringLiteral("E&xpire User Acct."));
}

// The dialogs report their outcome back to the window that opened them. A success left from one
// dialog must not be taken as the answer of the next, so this test runs a successful password
// reset first and then dismisses the expiry dialog.
TEST_F(UsersWindow, ClosingTheExpiryDialogCountsAsCancelAfterAnEarlierSuccess) {
    open("WS01");
    select("kiosk");
    // A password set first leaves the window with a success reported by a dialog.
    ui.expectMessage(QStringLiteral("You must be an administrator to SET a password."));
    ui.expectDialog<frmChangePassword>([](frmChangePassword& dialog) {
        dialog.txtPassword[0]->setText(QStringLiteral("Fresh-pass2"));
        dialog.txtPassword[1]->setText(QStringLiteral("Fresh-pass2"));
        dialog.cmdOK->click();
    });
    window->cmdSetPassword->click();
    // Closed with Esc or its close button, the expiry dialog sets no expiry.
    ui.expectDialog([](QDialog& d) { d.reject(); });
    // If the earlier success still counted, this click would set an expiry date and refresh to
    // Admin.
    window->cmdExpireUserAcct->click();
    EXPECT_EQ(selected(), QStringLiteral("kiosk"));
    EXPECT_EQ(text("lblUserExpireDate"), QStringLiteral("N/A"));
    // The store gives the date value -1 for an account that never expires, so nothing was written.
    EXPECT_EQ(localUser("kiosk").AccountExpirationDate(), directory::Variant::date(-1.0));
}

TEST_F(UsersWindow, ConfirmingTheExpiryDialogAtOnceExpiresTodayAtMidnight) {
    open("WS01");
    select("temp");
    // OK is pressed with the dialog's initial values untouched.
    ui.expectDialog<frmUserExpires>([](frmUserExpires& d) { d.cmdOK->click(); });
    window->cmdExpireUserAcct->click();
    select("temp");
    // The label shows only the date, so the time of day is not compared here.
    EXPECT_EQ(text("lblUserExpireDate"), shortDate(QDate::currentDate()));
}

TEST_F(UsersWindow, ClearLockoutUnlocksTheAccount) {
    open("WS01");
    // lee has a lockout time in the network and therefore starts locked.
    select("lee");
    EXPECT_EQ(text("lbIsAcctLocked"), QStringLiteral("True"));
    ASSERT_TRUE(window->cmdClearLockout->isEnabled());
    window->cmdClearLockout->click();
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    select("lee");
    EXPECT_EQ(text("lbIsAcctLocked"), QStringLiteral("False"));
    // The button is enabled only for a locked account, so it is disabled again after the unlock.
    EXPECT_FALSE(window->cmdClearLockout->isEnabled());
}

TEST_F(UsersWindow, UpdateSavesBothBoxesAsTyped) {
    open("WS01");
    select("kiosk");
    // The outer spaces, quotes, comma, dash and accent must all survive, so trimming or quoting
    // the text on the way to the store would fail the test.
    const QString desc = QStringLiteral("  \"Front\" desk, lobby – café  ");
    // 300 accented letters check that a long name is not cut off and that its characters come back
    // intact.
    const QString fullName = QString(300, QChar(u'é'));
    window->txtDesc->setText(desc);
    window->txtFullName->setText(fullName);
    ASSERT_TRUE(window->cmdUpdate->isEnabled());
    window->cmdUpdate->click();
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
    // The refresh filled the boxes with Admin's texts, which does not count as an edit.
    EXPECT_FALSE(window->cmdUpdate->isEnabled());
    select("kiosk");
    // Selecting kiosk again reads the texts back from the account, so this compares what was saved
    // and not what was typed.
    EXPECT_EQ(window->txtDesc->text(), desc);
    EXPECT_EQ(window->txtFullName->text(), fullName);
}

TEST_F(UsersWindow, SetPasswordShowsTheNoticeAndReportsAFailure) {
    open("WS01");
    select("kiosk");
    // Runs one reset from start to finish. The administrator notice appears first, then the
    // dialog; on a refusal two messages follow, the operation's own error and then the window's
    // summary naming the user.
    auto reset = [this](const QString& password, bool refused) {
        ui.expectMessage(QStringLiteral("You must be an administrator to SET a password."));
        ui.expectDialog<frmChangePassword>([this, password, refused](frmChangePassword& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reset Password"));
            EXPECT_FALSE(dialog.txtOldPassword->isVisible());
            // The old password box is hidden in this mode, and its content must have no effect on
            // the reset.
            dialog.txtOldPassword->setText(QStringLiteral("ignored"));
            dialog.txtPassword[0]->setText(password);
            // The confirmation differs from the first box in case only, as in " NEW-PASS 9 ".
            dialog.txtPassword[1]->setText(password.toUpper());
            if (refused) {
                ui.expectMessageStartingWith(QStringLiteral("Error: "));
                ui.expectMessage(QStringLiteral("Failed to SET password for the user, kiosk."));
            }
            dialog.cmdOK->click();
            // The dialog closes after a failure too, unlike the expiry dialog with its invalid day
            // count.
            EXPECT_FALSE(dialog.isVisible());
        });
        window->cmdSetPassword->click();
    };
    // Three characters are fewer than the minimum of 6 that WS01 demands.
    reset(QStringLiteral("abc"), true);
    // Case alone does not make the confirmation differ; the first box is what is sent.
    reset(QStringLiteral(" New-pass 9 "), false);
    // Setting a password does not refresh the window, so the selection stays where it was.
    EXPECT_EQ(selected(), QStringLiteral("kiosk"));
    // Giving the new password as the old one proves what was stored: the outer spaces were kept
    // and the case is that of the first box.
    localUser("kiosk").ChangePassword(QStringLiteral(" New-pass 9 "),
                                      QStringLiteral("Later-pass1"));
}

TEST_F(UsersWindow, ChangePasswordNeedsTheOldPassword) {
    open("WS01");
    select("kiosk");
    // Follows the same sequence as a reset, but with its own notice and summary, and here the old
    // password counts.
    auto change = [this](const QString& oldPassword, bool refused) {
        ui.expectMessage(
            QStringLiteral("You must be an administrator to change any password but your own."));
        ui.expectDialog<frmChangePassword>([this, oldPassword, refused](frmChangePassword& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Password"));
            dialog.txtOldPassword->setText(oldPassword);
            dialog.txtPassword[0]->setText(QStringLiteral("Fresh-pass2"));
            dialog.txtPassword[1]->setText(QStringLiteral("Fresh-pass2"));
            if (refused) {
                ui.expectMessageStartingWith(QStringLiteral("Error: "));
                ui.expectMessage(QStringLiteral("Failed to CHANGE password for the user, kiosk."));
            }
            dialog.cmdOK->click();
        });
        window->cmdChangePwd->click();
    };
    // The refused attempt must leave the password alone, otherwise Kiosk-pass1 would not be
    // accepted on the next line.
    change(QStringLiteral("wrong-old"), true);
    change(QStringLiteral("Kiosk-pass1"), false);
    // Succeeds only if the window's change reached the store.
    localUser("kiosk").ChangePassword(QStringLiteral("Fresh-pass2"), QStringLiteral("Later-pass1"));
}

TEST_F(UsersWindow, RenameMovesTheAccountAndKeepsItsTexts) {
    open("WS01");
    select("kiosk");
    ui.expectDialog<frmRenameUser>([](frmRenameUser& dialog) {
        // The dialog opens filled in with the account's present values.
        EXPECT_EQ(dialog.lblUserOldName->text(), QStringLiteral("kiosk"));
        EXPECT_EQ(dialog.txtUserDesc->text(), QStringLiteral("Lobby screen"));
        EXPECT_EQ(dialog.txtUserFullName->text(), QStringLiteral("Lobby Kiosk"));
        // The space and apostrophe here, and the comma and quotes in the description, check that
        // such characters pass through a rename unharmed. The full name is not touched and must
        // still be there afterwards.
        dialog.txtUserName->setText(QStringLiteral("Kiosk O'Hara"));
        dialog.txtUserDesc->setText(QStringLiteral("Lobby, front \"A\""));
        dialog.cmdUpdate->click();
    });
    window->cmdRenameUser->click();
    EXPECT_EQ(entries(window->lstUsers),
              QStringList({"Admin", "Kiosk O'Hara", "lee", "temp", "Zoë"}));
    // The list was rebuilt, so the account has to be selected under its new name.
    select("Kiosk O'Hara");
    EXPECT_EQ(window->txtDesc->text(), QStringLiteral("Lobby, front \"A\""));
    EXPECT_EQ(window->txtFullName->text(), QStringLiteral("Lobby Kiosk"));
}

TEST_F(UsersWindow, ARefusedRenameClosesWithTheOperationsMessageOnly) {
    open("WS01");
    select("kiosk");
    ui.expectDialog<frmRenameUser>([this](frmRenameUser& dialog) {
        // Admin already exists on WS01, so the rename is refused.
        dialog.txtUserName->setText(QStringLiteral("Admin"));
        // The only message queued: a refused rename adds no summary of its own, unlike a refused
        // password.
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        dialog.cmdUpdate->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    window->cmdRenameUser->click();
    EXPECT_EQ(entries(window->lstUsers), kWs01Users);
    // The account is still found under its old name, with its description unchanged.
    EXPECT_EQ(localUser("kiosk").Description(), directory::Variant("Lobby screen"));
}

TEST_F(UsersWindow, DeleteAsksFirstAndRefreshesAfterwards) {
    open("WS01");
    select("kiosk");
    const QString question = QStringLiteral("Are you SURE you want to delete the user, 'kiosk'?");
    // The second argument is the answer given; false declines, and neither the list nor the
    // selection may change.
    ui.expectQuestion(question, false);
    window->cmdDeleteUser->click();
    EXPECT_EQ(entries(window->lstUsers), kWs01Users);
    EXPECT_EQ(selected(), QStringLiteral("kiosk"));

    ui.expectQuestion(question, true);
    window->cmdDeleteUser->click();
    EXPECT_EQ(entries(window->lstUsers), QStringList({"Admin", "lee", "temp", "Zoë"}));
    // The deleted account was the selected one, so the selection moves to the first user.
    EXPECT_EQ(selected(), QStringLiteral("Admin"));
}

TEST_F(UsersWindow, AFailedDeleteIsReportedAndStillRefreshes) {
    open("WS01");
    select("temp");
    // Removes the account behind the window's back, so that the window's own delete has to fail.
    directory::IADsContainer(directory::ADsGetObject(QStringLiteral("WinNT://SALES/WS01")))
        .Delete(QStringLiteral("user"), QStringLiteral("temp"));
    ui.expectQuestion(QStringLiteral("Are you SURE you want to delete the user, 'temp'?"), true);
    // The fixed part ends with the line break; the reason for the failure follows it.
    ui.expectMessageStartingWith(QStringLiteral("Failed to delete user, temp\r\n"));
    window->cmdDeleteUser->click();
    // temp has left the list although the window's delete failed, because the refresh reads the
    // accounts again. A refused enable, by contrast, keeps the old list.
    EXPECT_EQ(entries(window->lstUsers), QStringList({"Admin", "kiosk", "lee", "Zoë"}));
}

TEST_F(UsersWindow, TheMainWindowsHandOverReusesTheOneWindow) {
    // Goes through the static open() and not the fixture's, so the fixture's window pointer stays
    // empty and does not own this window.
    frmUsers& first =
        frmUsers::open(nullptr, testsupport::handOverFor(kNt, QStringLiteral("WS01"), false));
    EXPECT_EQ(entries(first.lstUsers), kWs01Users);
    // These two checks make sure there is something to clear; without them the empty fields below
    // would prove little.
    ASSERT_NE(first.lblADsPath->text(), "");
    ASSERT_TRUE(first.chkAcctEnabled->isChecked());
    frmUsers& again =
        frmUsers::open(nullptr, testsupport::handOverFor(kNt, QStringLiteral("EMPTY"), false));
    // The second call returns the same object, filled anew.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(frmUsers::current(), &first);
    // Handed another computer, the open window lists that computer's accounts, and nothing
    // of the user it showed before stays.
    EXPECT_EQ(again.lstUsers->count(), 0);
    for (QLabel* value : {again.lblADsPath, again.lblADsClass, again.lblHomeDirectory,
                          again.lblUserExpireDate, again.lblPassMinLen, again.lblIsAcctDisabled})
        EXPECT_EQ(value->text(), "") << value->objectName().toStdString();
    EXPECT_EQ(again.txtDesc->text(), "");
    EXPECT_EQ(again.txtFullName->text(), "");
    // The box was ticked for Admin, so it must be cleared as well as disabled.
    EXPECT_FALSE(again.chkAcctEnabled->isChecked());
    EXPECT_FALSE(again.chkAcctEnabled->isEnabled());
    EXPECT_EQ(again.lstUserFlags->count(), 0);
    // Esc is the close button's key.
    QTest::keyClick(again.txtDesc, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    // A deferred deletion normally waits for the event loop, which does not run here, so it is
    // delivered by hand. After this line the references first and again no longer refer to a live
    // window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmUsers::current(), nullptr);
}

}  // namespace
}  // namespace userswindow

namespace userswindow {
namespace {

TEST_F(UsersWindow, CaptionsOfTheWindowAndItsDialogs) {
    open(QStringLiteral("WS01"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Administer Users"));
    // The ampersands are compared too, since each marks the letter that works as the keyboard
    // shortcut.
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {window->chkPwdNeverExpires, "Pwd Never &Expires"},
        {window->chkCannotChangePwd, "&Can't Change Pwd"},
        {window->chkMustChangePwd, "&Must Change Pwd"},
        {window->chkAcctEnabled, "&Account Enabled"},
        {window->cmdClearLockout, "Clear &Lockout"},
        {window->cmdChangePwd, "Change &Password"},
        {window->cmdSetPassword, "Set Password"},
        {window->cmdAddUser, "Add &User"},
        {window->cmdDeleteUser, "&Delete User"},
        {window->cmdRenameUser, "Rena&me User"},
        {window->cmdClose, "&Close"},
        {window->cmdUpdate, "-U-"},
    };
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << button->objectName().toStdString();
    ASSERT_EQ(window->TabStrip1->count(), 3);
    EXPECT_EQ(window->TabStrip1->tabText(0), QStringLiteral("Primary"));
    EXPECT_EQ(window->TabStrip1->tabText(1), QStringLiteral("Secondary"));
    EXPECT_EQ(window->TabStrip1->tabText(2), QStringLiteral("Group Membership"));

    // The dialogs take the window as an argument and live on the stack, so they are destroyed at
    // the end of the test, before TearDown removes the window.
    frmCreateNewUser create(*window);
    EXPECT_EQ(create.windowTitle(), QStringLiteral("Create New Domain User"));
    frmUserExpires expires(*window);
    EXPECT_EQ(expires.windowTitle(), QStringLiteral("Set User Expiration Date"));
    frmRenameUser rename(*window);
    EXPECT_EQ(rename.windowTitle(), QStringLiteral("Rename User:"));
    for (const bool isChange : {true, false}) {
        frmChangePassword password(*window);
        // The mode is set before show(), and the title, which depends on it, is read afterwards.
        password.setIsChangePwd(isChange);
        password.show();
        EXPECT_EQ(password.windowTitle(),
                  isChange ? QStringLiteral("Change Password") : QStringLiteral("Reset Password"));
    }
}

}  // namespace
}  // namespace userswindow

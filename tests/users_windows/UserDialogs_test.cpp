// The user dialogs on their own: validation keeps them open with everything typed in place,
// password boxes hide their text, the expiry dialog keeps its date and day count in step, and
// every control is reachable by its name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "support/ScriptedUi.h"
#include "ui/gui/ListView.h"
#include "users/frmChangePassword.h"
#include "users/frmCreateNewUser.h"
#include "users/frmRenameUser.h"
#include "users/frmUserExpires.h"
#include "users/frmUsers.h"

namespace {

using testsupport::ScriptedUi;

// Each dialog takes the owner by reference and is a local of its test, so it is destroyed before
// the fixture's owner. As the owner never receives a hand-over, an operation that passes
// validation ends in an error, which some tests use to show that the input got that far.
class UserDialogsTest : public ::testing::Test {
  protected:
    // The owner is never shown, so it lists nothing and calls no operation.
    frmUsers owner;
    ScriptedUi ui;
};

// One attempt to add a user: what is typed into the name and the two password boxes, and the
// single message that must answer it.
struct CreateCase {
    const char* name;
    const char* password;
    const char* confirm;
    const char* message;
};

TEST_F(UserDialogsTest, CreateRefusesBlankNamesMismatchesAndBlankPasswordsAndStaysOpen) {
    // Some rows break two rules at once and so fix the order of the checks: name, then match, then
    // blank password. The first row has a blank name and differing passwords and must report the
    // name; the fourth has an empty confirmation and must report the mismatch.
    const CreateCase cases[] = {
        {"   ", "", "different", "You must enter a non-blank user name"},
        {"", "secret1", "secret1", "You must enter a non-blank user name"},
        {"carol", "secret1", "secret2", "The passwords do not match!"},
        {"carol", "secret1", "", "The passwords do not match!"},
        {"carol", "   ", "   ", "Cannot use a blank password"},
        {"carol", "", "", "Cannot use a blank password"},
    };
    for (const CreateCase& c : cases) {
        // A new dialog for each case keeps one row's text from influencing the next.
        frmCreateNewUser dialog(owner);
        dialog.show();
        dialog.txtUserName->setText(QString::fromUtf8(c.name));
        dialog.txtUserFullName->setText(QStringLiteral("Carol \"C\" O'Neil, Jr."));
        dialog.txtPassword[0]->setText(QString::fromUtf8(c.password));
        dialog.txtPassword[1]->setText(QString::fromUtf8(c.confirm));
        // Queued before the click, because the message box opens while cmdAdd's click is being
        // handled.
        ui.expectMessage(QString::fromUtf8(c.message));
        dialog.cmdAdd->click();
        // A refusal must cost the user nothing: the dialog stays open and the boxes keep their
        // text exactly, with blanks untrimmed and the quotes and comma of the full name intact.
        EXPECT_TRUE(dialog.isVisible()) << c.message;
        EXPECT_EQ(dialog.txtUserName->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(dialog.txtUserFullName->text(), QStringLiteral("Carol \"C\" O'Neil, Jr."));
        EXPECT_EQ(dialog.txtPassword[1]->text(), QString::fromUtf8(c.confirm));
    }
}

TEST_F(UserDialogsTest, ChangeAndResetRefuseMismatchesAndBlankPasswords) {
    for (const bool isChange : {true, false}) {
        frmChangePassword dialog(owner);
        // One dialog class serves both purposes. The flag is set before the dialog is shown and
        // decides the title, whether the old password is asked for, and the wording of the failure
        // message.
        dialog.setIsChangePwd(isChange);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(),
                  isChange ? QStringLiteral("Change Password") : QStringLiteral("Reset Password"));
        // isVisible is true only for a widget whose window is on screen, so these checks have to
        // come after show.
        EXPECT_EQ(dialog.txtOldPassword->isVisible(), isChange);
        EXPECT_EQ(dialog.lblOldPassword->isVisible(), isChange);

        dialog.txtPassword[0]->setText(QStringLiteral("abc"));
        dialog.txtPassword[1]->setText(QStringLiteral("abd"));
        ui.expectMessage(QStringLiteral("The passwords do not match!"));
        dialog.cmdOK->click();
        // The two boxes match here, so the mismatch check passes and the blank check is the one
        // that answers.
        dialog.txtPassword[0]->setText(QStringLiteral("  "));
        dialog.txtPassword[1]->setText(QStringLiteral("  "));
        ui.expectMessage(QStringLiteral("Cannot set a blank password"));
        dialog.cmdOK->click();
        EXPECT_TRUE(dialog.isVisible());
        // Only blanks make a password blank: a tab is sent, and this owner cannot set it.
        dialog.setUserName(QStringLiteral("ann"));
        // Two boxes are expected in this order: the operation's own error, then the dialog's
        // summary, for example "Failed to SET password for the user, ann." when resetting.
        dialog.txtPassword[0]->setText(QStringLiteral("\t"));
        dialog.txtPassword[1]->setText(QStringLiteral("\t"));
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        ui.expectMessage((isChange ? QStringLiteral("Failed to CHANGE password for the user, ")
                                   : QStringLiteral("Failed to SET password for the user, ")) +
                         QStringLiteral("ann."));
        dialog.cmdOK->click();
        // A failed operation closes the dialog, unlike a failed validation, which kept it open
        // above.
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(UserDialogsTest, RenameRefusesABlankNameAndShowsTheHandedOverTexts) {
    frmRenameUser dialog(owner);
    dialog.setCommonName(QStringLiteral("Zoë <b>Adams</b>"));
    dialog.setUserDesc(QStringLiteral("desc"));
    dialog.setUserFullName(QStringLiteral("Zoë Adams"));
    dialog.show();
    // The name contains markup characters on purpose. A QLabel left to detect its format could
    // render them as bold text, so the label must be set to plain text and show the tags
    // literally.
    EXPECT_EQ(dialog.lblUserOldName->text(), QStringLiteral("Zoë <b>Adams</b>"));
    EXPECT_EQ(dialog.lblUserOldName->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.txtUserDesc->text(), QStringLiteral("desc"));
    EXPECT_EQ(dialog.txtUserFullName->text(), QStringLiteral("Zoë Adams"));
    // The description and full name are carried over, but the new name starts empty and has to be
    // typed.
    EXPECT_TRUE(dialog.txtUserName->text().isEmpty());
    dialog.txtUserName->setText(QStringLiteral("   "));
    ui.expectMessage(QStringLiteral("You cannot have a blank UserID."));
    dialog.cmdUpdate->click();
    EXPECT_TRUE(dialog.isVisible());
    // Only blanks make a name blank: a tab goes to the rename, which this owner cannot do.
    dialog.txtUserName->setText(QStringLiteral("\t"));
    // Only the operation's error is expected, with no second message from the dialog, and the
    // dialog then closes although the rename failed.
    ui.expectMessageStartingWith(QStringLiteral("Error: "));
    dialog.cmdUpdate->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UserDialogsTest, PasswordBoxesShowStarsAndGiveNoTextToAssistiveTechnology) {
    frmChangePassword dialog(owner);
    dialog.setIsChangePwd(true);
    dialog.show();
    for (QLineEdit* box : {dialog.txtOldPassword, dialog.txtPassword[0], dialog.txtPassword[1]}) {
        box->setText(QStringLiteral("Hunter2!"));
        // One star for each character: the eight characters of the sample give eight stars.
        EXPECT_EQ(box->displayText(), QStringLiteral("********"));
        // A screen reader does not read the painted stars but asks this interface, so the value,
        // the name and, where offered, the text interface must each keep the password back.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Value).contains(QStringLiteral("Hunter")));
        EXPECT_FALSE(accessible->text(QAccessible::Name).contains(QStringLiteral("Hunter")));
        if (QAccessibleTextInterface* text = accessible->textInterface()) {
            EXPECT_FALSE(text->text(0, text->characterCount()).contains(QStringLiteral("Hunter")));
        }
        EXPECT_TRUE(box->font().bold());
    }
}

TEST_F(UserDialogsTest, ExpiryDateAndDayCountStayInStep) {
    frmUserExpires dialog(owner);
    dialog.show();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(dialog.txtDaysTillExpire->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.DTPicker1->date(), today);
    EXPECT_EQ(dialog.DTPicker1->minimumDate(), today);

    // The first change goes from picker to day count, the next from day count to picker. Each
    // handler sets the other control, so both directions have to settle on the same day.
    dialog.DTPicker1->setDate(today.addDays(1));
    EXPECT_EQ(dialog.txtDaysTillExpire->text(), QStringLiteral("1"));
    dialog.txtDaysTillExpire->setText(QStringLiteral("7"));
    EXPECT_EQ(dialog.DTPicker1->date(), today.addDays(7));
    // The picker cannot go before today.
    dialog.DTPicker1->setDate(today.addDays(-5));
    // Five days back is below the picker's minimum, so it stops at today, and the day count
    // follows to 0, not to -5.
    EXPECT_EQ(dialog.DTPicker1->date(), today);
    EXPECT_EQ(dialog.txtDaysTillExpire->text(), QStringLiteral("0"));
}

TEST_F(UserDialogsTest, ExpiryRefusesDayCountsThatAreNoNumberOfZeroOrMore) {
    frmUserExpires dialog(owner);
    dialog.show();
    // A valid count first moves the picker to today plus 3, which gives the loop a date to
    // recognise. With the picker still on today, an invalid text that reset it would go unnoticed.
    dialog.txtDaysTillExpire->setText(QStringLiteral("3"));
    for (const char* text : {"abc", "", "-3"}) {
        dialog.txtDaysTillExpire->setText(QString::fromUtf8(text));
        // The picker stays on the last date a valid count gave.
        EXPECT_EQ(dialog.DTPicker1->date(), QDate::currentDate().addDays(3)) << text;
        // The text is judged again when OK is pressed; the dialog then stays open with the
        // rejected text still in the box for correction.
        ui.expectMessageStartingWith(QStringLiteral("The days till expiration must be a number"));
        dialog.cmdOK->click();
        EXPECT_TRUE(dialog.isVisible()) << text;
        EXPECT_EQ(dialog.txtDaysTillExpire->text(), QString::fromUtf8(text));
    }
}

// Every control carries its name as object name and accessible description; captioned
// controls are the buddies of their caption labels.
void expectReachable(QWidget& window, const std::vector<std::pair<QString, QString>>& captions) {
    EXPECT_EQ(window.accessibleDescription(), window.objectName());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<ui::ListView*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QTabBar*>(w) || qobject_cast<QDateEdit*>(w);
        // Parts of Qt's compound widgets (the date editor's line edit, scroll buttons) are
        // reached through their owner.
        const QWidget* parent = w->parentWidget();
        const bool part = qobject_cast<const QDateEdit*>(parent) ||
                          qobject_cast<const QTabBar*>(parent) ||
                          w->objectName().startsWith(QLatin1String("qt_"));
        if (!control || part) continue;
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        EXPECT_EQ(w->accessibleDescription(), w->objectName());
    }
    for (const auto& [controlName, text] : captions) {
        auto* control = window.findChild<QWidget*>(controlName);
        ASSERT_NE(control, nullptr) << controlName.toStdString();
        const QList<QLabel*> labels = window.findChildren<QLabel*>();
        const bool labelled = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->buddy() == control && l->text() == text;
        });
        EXPECT_TRUE(labelled) << controlName.toStdString() << " labelled " << text.toStdString();
    }
}

TEST_F(UserDialogsTest, EveryControlIsReachableByItsName) {
    // Some of the captioned controls are themselves labels that show a value, such as
    // lblPasswordExpired, so a label can be the buddy of another label.
    expectReachable(owner, {{"txtFullName", "Full Name:"},
                            {"txtDesc", "Desc:"},
                            {"lbIsAcctLocked", "Is Acct Locked?"},
                            {"lblPasswordExpired", "Password Expired:"},
                            {"lstUserFlags", "User Flags:"},
                            {"lstAllGroups", "Available Groups:"}});
    frmCreateNewUser create(owner);
    // Controls kept in an array have their index in the object name: txtPassword[0] is found as
    // "txtPassword(0)".
    expectReachable(create, {{"txtUserName", "User Name:"},
                             {"txtPassword(0)", "Password:"},
                             {"txtPassword(1)", "Confirm Pwd:"}});
    frmChangePassword change(owner);
    expectReachable(change,
                    {{"txtOldPassword", "Old Password:"}, {"txtPassword(1)", "Confirm New Pwd:"}});
    frmUserExpires expires(owner);
    expectReachable(expires, {{"txtDaysTillExpire", "Days Till Expiration:"}});
    frmRenameUser rename(owner);
    expectReachable(rename, {{"lblUserOldName", "User Old Name:"},
                             {"txtUserName", "User New Name:"},
                             {"txtUserDesc", "User Description:"}});
}

}  // namespace

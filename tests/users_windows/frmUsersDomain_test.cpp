// The Users window on whole domains, which reach their accounts through the main window's
// domain container: creating users, an Active Directory domain's entries, and the Users button.
#include "UsersWindowFixture.h"
#include "browse/frmDirwarden.h"
#include "support/MainWindowDriver.h"
#include "users/frmCreateNewUser.h"
#include "users/frmRenameUser.h"
#include "users/frmUserExpires.h"

#include <QDate>
#include <QLocale>

namespace userswindow {
namespace {

// An Active Directory domain lists its users by full path, so these strings serve both as the
// entries to select and as the expected list contents.
const QString kDave = QStringLiteral("LDAP://CN=Dave Brown,CN=Users,DC=corp,DC=example");
const QString kCarl = QStringLiteral("LDAP://CN=Carl Ames,CN=Users,DC=corp,DC=example");

class UsersWindowOnDomain : public UsersWindow {
  protected:
    void choose(const QString& domain) {
        // Choosing a domain brings up a note, which has to be queued first. It also counts among
        // the recorded boxes, which matters to tests that count them.
        ui.expectMessageStartingWith(QStringLiteral("Note: "));
        testsupport::chooseDomain(domain);
    }
    // Fills the create dialog and presses Add; the queued boxes answer what follows.
    void create(const QString& name, const QString& fullName, const QString& desc,
                const QString& password, const std::function<void()>& expectAfterAdd = {}) {
        // The handler runs later, inside the click on cmdAddUser, while the dialog is open. It
        // copies its captures, so it does not depend on the caller's strings.
        ui.expectDialog<frmCreateNewUser>([=](frmCreateNewUser& dialog) {
            dialog.txtUserName->setText(name);
            dialog.txtUserFullName->setText(fullName);
            dialog.txtUserDesc->setText(desc);
            dialog.txtPassword[0]->setText(password);
            dialog.txtPassword[1]->setText(password);
            // Called only once the dialog is open, just before Add, so that the boxes it queues
            // come after the dialog in the script.
            if (expectAfterAdd) expectAfterAdd();
            dialog.cmdAdd->click();
            // Holds after a failed create as well: once the input passes the dialog's own checks,
            // it closes whatever the operation's result.
            EXPECT_FALSE(dialog.isVisible());
        });
        window->cmdAddUser->click();
    }
    // The operation's error and then the dialog's own failure message.
    void expectFailedCreate() {
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        ui.expectMessage(QStringLiteral("Failed to add the new user."));
    }
};

TEST_F(UsersWindowOnDomain, CreateAddsTheTrimmedAccountAndRefreshes) {
    choose(kNt);
    open(QStringLiteral("SALESPDC"), true);
    EXPECT_EQ(entries(window->lstUsers), QStringList({"alice", "bob"}));
    // No entry was selected by the test, so this also shows that the window starts on the first
    // one, alice.
    EXPECT_EQ(text("lblPrimaryGroupID"), QStringLiteral("512 [Global/Domain Admins]"));
    // The outer blanks of the name, full name and description must go, while the apostrophe,
    // quotes and comma inside them must arrive unchanged.
    create(QStringLiteral("  Zoë O'Neil  "), QStringLiteral(" Zoë \"Z\" O'Neil, Jr. "),
           QStringLiteral("  trailing  "), QStringLiteral("Zoe-pass1"));
    EXPECT_EQ(entries(window->lstUsers), QStringList({"alice", "bob", "Zoë O'Neil"}));
    select(QStringLiteral("Zoë O'Neil"));
    EXPECT_EQ(window->txtFullName->text(), QStringLiteral("Zoë \"Z\" O'Neil, Jr."));
    EXPECT_EQ(window->txtDesc->text(), QStringLiteral("trailing"));
}

TEST_F(UsersWindowOnDomain, AFailedCreateLeavesNoAccountBehind) {
    choose(kNt);
    open(QStringLiteral("SALESPDC"), true);
    const auto failure = [this] { expectFailedCreate(); };
    // Two different refusals: abc is shorter than the domain's minimum of 6, and alice is already
    // taken. In the second case the clean-up after the failure must not remove the alice who was
    // there before, which the list check confirms.
    create(QStringLiteral("carol"), QString(), QString(), QStringLiteral("abc"), failure);
    create(QStringLiteral("alice"), QString(), QString(), QStringLiteral("Alice-pass2"), failure);
    EXPECT_EQ(entries(window->lstUsers), QStringList({"alice", "bob"}));
    EXPECT_THROW(directory::ADsGetObject(QStringLiteral("WinNT://SALES/carol,user")),
                 directory::DirError);
}

TEST_F(UsersWindowOnDomain, NamesTheDomainRefusesLeaveNothingBehind) {
    choose(kNt);
    open(QStringLiteral("SALESPDC"), true);
    const auto failure = [this] { expectFailedCreate(); };
    // A comma, quotes, a slash and a length of 300 characters, each with an acceptable password so
    // that the name is the only reason for refusal.
    for (const QString& name : {QStringLiteral("Smith, J"), QStringLiteral("say \"hi\""),
                                QStringLiteral("a/b"), QString(300, QChar(u'n'))})
        create(name, QStringLiteral("Full, \"Name\""), QString(), QStringLiteral("Good-pass1"),
               failure);
    // Each refusal names its cause, not a later step that had no account to work on.
    for (const testsupport::RecordedBox& box : ui.boxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("not bound"))) << box.text.toStdString();
    EXPECT_EQ(entries(window->lstUsers), QStringList({"alice", "bob"}));
    int accounts = 0;
    // Counts the accounts in the directory itself, since a leftover could exist without appearing
    // in the window's list. Each comparison adds 1 for a user and 0 for other classes, which
    // leaves alice and bob.
    for (const directory::ObjectPtr& child : directory::children(directory::ADsGetObject(kNt)))
        accounts += child->Class().compare(QStringLiteral("user"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(accounts, 2);
}

TEST_F(UsersWindowOnDomain, AnActiveDirectoryDomainListsPathsAndShowsTheirNames) {
    choose(kAd);
    open(QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example"), true, kAd);
    EXPECT_EQ(entries(window->lstUsers), QStringList({kCarl, kDave}));
    EXPECT_EQ(selected(), kCarl);
    // The two accounts differ in their userAccountControl, which only Carl has set in the network:
    // his shows N/A, while Dave's points to the domain's policy.
    EXPECT_EQ(text("lblPassExpireDate"), QStringLiteral("N/A"));
    select(kDave);
    EXPECT_EQ(text("lblPassExpireDate"), QStringLiteral("Set via Group Policy Editor"));
    EXPECT_EQ(window->txtDesc->text(), QStringLiteral("Engineer"));
    // The group lists are read after switching to their tab, and show the group's relative name,
    // not its full path.
    window->TabStrip1->setCurrentIndex(2);
    EXPECT_EQ(entries(window->lstBelongsToGroups), QStringList({"CN=Engineers"}));
    // The list entry is a full path, but the rename dialog must be handed only the name part. The
    // handler just checks this and leaves the dialog without renaming.
    ui.expectDialog<frmRenameUser>([](frmRenameUser& d) {
        EXPECT_EQ(d.lblUserOldName->text(), QStringLiteral("Dave Brown"));
    });
    window->cmdRenameUser->click();
}

TEST_F(UsersWindowOnDomain, AnActiveDirectoryAccountsSettingsChangeThroughTheWindow) {
    choose(kAd);
    open(QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example"), true, kAd);
    select(kDave);
    window->chkPwdNeverExpires->click();
    // After a change the window lists the users again and returns to the first entry. That is why
    // Dave is selected anew before each check and each further step.
    EXPECT_EQ(selected(), kCarl);
    select(kDave);
    EXPECT_TRUE(window->chkPwdNeverExpires->isChecked());
    EXPECT_EQ(text("lblPassExpireDate"), QStringLiteral("N/A"));

    ui.expectDialog<frmUserExpires>([](frmUserExpires& dialog) {
        dialog.txtDaysTillExpire->setText(QStringLiteral("30"));
        dialog.cmdOK->click();
    });
    window->cmdExpireUserAcct->click();
    select(kDave);
    EXPECT_EQ(text("lblUserExpireDate"),
              QLocale().toString(QDate::currentDate().addDays(30), QLocale::ShortFormat));
    // The same button now works the other way: an account that already has an expiry date loses
    // it. No dialog is queued for this click, because none may appear.
    window->cmdExpireUserAcct->click();
    select(kDave);
    EXPECT_EQ(text("lblUserExpireDate"), QStringLiteral("N/A"));
    // An error message from one of the changes above would raise this count; dialogs are not part
    // of it.
    EXPECT_EQ(ui.boxes().size(), 1u);  // the domain's note only
}

TEST_F(UsersWindowOnDomain, TheUsersButtonOpensTheWindowWithItsLdapNotice) {
    const QString dc1 = QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example");
    choose(kAd);
    testsupport::chooseComputer(dc1);
    // Queued before the button is pressed, as the notice appears while the window is being opened
    // for an LDAP path.
    ui.expectMessage(
        QStringLiteral("You must use the 'WinNT' provider to set local users -- the LDAP provider "
                       "only deals with global users"));
    frmDirwarden::instance().cmdAdminUsers->click();
    frmUsers* users = frmUsers::current();
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->isVisible());
    EXPECT_EQ(users->parentWidget(), &frmDirwarden::instance());
    // Although a computer was chosen, the list holds the domain's users, in line with the notice.
    EXPECT_EQ(entries(users->lstUsers), QStringList({kCarl, kDave}));
}

}  // namespace
}  // namespace userswindow

// The Users window read and driven through its accessible interfaces: value labels read as
// their values, every way of changing a check box changes the account once, the user list is
// chosen through an accessible selection, and the tab strip carries its name and its tabs.
#include <QTest>

#include "accessibility/Accessible.h"
#include "users_windows/UsersWindowFixture.h"

namespace accessibilitytest {
namespace {

using userswindow::UsersWindow;

const QString kCantAndMust = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Must change password' at the same "
    "time with the WinNT provider'");

TEST_F(UsersWindow, EveryValueLabelReadsAsItsValueAndEveryControlByItsName) {
    open("WS01");
    select("Admin");
    // Admin has an expiry date, no password-expired text and no logon yet.
    ASSERT_EQ(text("lblPasswordExpired"), QString());
    EXPECT_EQ(expectValueLabelsReadAsValues(window.get()), 20);
    EXPECT_EQ(name(window->lblUserExpireDate), QStringLiteral("3/1/27"));
    EXPECT_EQ(labelledBy(window->lblUserExpireDate), QStringList{"User Expire Date:"});
    expectEveryControlNamed(window.get());

    select("kiosk");
    EXPECT_EQ(name(window->lblUserExpireDate), QStringLiteral("N/A"));
    EXPECT_EQ(spokenText(window->lblHomeDirectory), QStringLiteral("C:\\Home\\kiosk"));
}

// The three ways a user changes a check box.
enum class Way { Mouse, Space, ToggleAction };

void change(QCheckBox* box, Way way) {
    switch (way) {
        case Way::Mouse:
            QTest::mouseClick(box, Qt::LeftButton);
            break;
        case Way::Space:
            QTest::keyClick(box, Qt::Key_Space);
            break;
        case Way::ToggleAction:
            doAction(accessible(box), QAccessibleActionInterface::toggleAction());
            break;
    }
}

class CheckBoxWays : public UsersWindow, public ::testing::WithParamInterface<Way> {};

TEST_P(CheckBoxWays, ChangeTheAccountOnceAndRefresh) {
    open("WS01");
    select("kiosk");
    change(window->chkPwdNeverExpires, GetParam());
    EXPECT_TRUE(localFlags("kiosk") & 0x10000);
    EXPECT_EQ(selected(), QStringLiteral("Admin"));

    // A refused change shows its one message: a second run of the handler would show another,
    // which the scripted toolkit fails at once.
    select("temp");
    ui.expectMessage(kCantAndMust);
    change(window->chkCannotChangePwd, GetParam());
    EXPECT_FALSE(localFlags("temp") & 0x40);
    EXPECT_FALSE(ui.pending());
}

INSTANTIATE_TEST_SUITE_P(AllWays, CheckBoxWays,
                         ::testing::Values(Way::Mouse, Way::Space, Way::ToggleAction));

TEST_F(UsersWindow, BoxesSetWhileLoadingAUserChangeNoAccount) {
    open("WS01");
    const QStringList users = {"Admin", "kiosk", "lee", "temp", "Zoë"};
    QList<int32_t> before;
    for (const QString& user : users) before << localFlags(user);
    // Each of these users ticks a different set of boxes.
    for (const char* user : {"Zoë", "Admin", "temp", "kiosk", "Zoë"})
        select(QString::fromUtf8(user));
    for (int i = 0; i < users.size(); ++i)
        EXPECT_EQ(localFlags(users[i]), before[i]) << users[i].toStdString();
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(UsersWindow, AUserIsChosenThroughAnAccessibleSelection) {
    open("WS01");
    chooseThroughBus(window->lstUsers, QStringLiteral("kiosk"));
    EXPECT_EQ(window->txtFullName->text(), QStringLiteral("Lobby Kiosk"));
    EXPECT_EQ(text("lblHomeDirectory"), QStringLiteral("C:\\Home\\kiosk"));

    // The table interface's row selection is the other way a tool selects.
    ASSERT_NE(accessible(window->lstUsers)->tableInterface(), nullptr);
    accessible(window->lstUsers)->tableInterface()->selectRow(4);
    EXPECT_EQ(window->txtFullName->text(), QString());
    EXPECT_EQ(text("lblIsAcctDisabled"), QStringLiteral("True"));
    EXPECT_FALSE(window->chkAcctEnabled->isChecked());
}

TEST_F(UsersWindow, TheTabStripCarriesItsNameAndItsTabsArePressable) {
    open("WS01");
    select("kiosk");
    QAccessibleInterface* strip = accessible(window->TabStrip1);
    EXPECT_EQ(strip->text(QAccessible::Description), QStringLiteral("TabStrip1"));
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    ASSERT_EQ(strip->childCount(), 3);
    QStringList tabs;
    for (int i = 0; i < 3; ++i) tabs << strip->child(i)->text(QAccessible::Name);
    EXPECT_EQ(tabs, QStringList({"Primary", "Secondary", "Group Membership"}));
    EXPECT_TRUE(strip->child(0)->state().selected);
    EXPECT_EQ(strip->indexOfChild(strip->child(2)), 2);

    doAction(strip->child(2), QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(window->fraUserInfo[2]->isVisible());
    EXPECT_TRUE(strip->child(2)->state().selected);
    EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("Group Membership"));
    EXPECT_EQ(userswindow::UsersWindow::entries(window->lstBelongsToGroups),
              QStringList({"Operators", "Users"}));
}

}  // namespace
}  // namespace accessibilitytest

// The Groups window read and driven through its accessible interfaces.
#include "accessibility/Accessible.h"
#include "core/modMain.h"
#include "groups/GroupNetworks.h"
#include "groups/GroupsWindowTest.h"
#include "support/TestNetwork.h"

namespace accessibilitytest {
namespace {

// Opens the Groups window on the NT domain in the constructor, then chooses a group through its
// accessible cell and checks what the labels show and speak.
class GroupsWindow : public groupstest::GroupsWindowTest {
  protected:
    GroupsWindow() {
        modMain::SetEnvironment(false, false, QStringLiteral("WS01"));
        open(groupstest::kNtDomain, QStringLiteral("SALESPDC"), true);
    }
    // Members are built before the constructor's body runs, so the network exists by the time open
    // is called.
    testsupport::TestNetwork net{groupstest::ntNetwork()};
};

TEST_F(GroupsWindow, ValueLabelsReadAsValuesAndAGroupIsChosenThroughTheBus) {
    const QString staff = QStringLiteral("[-Staff-]");
    // Were this group current already, choosing it would prove nothing.
    ASSERT_NE(window.lstAllGroups->text(window.lstAllGroups->currentRow()), staff);
    chooseThroughBus(window.lstAllGroups, staff);
    EXPECT_EQ(window.lblDescription->text(), QStringLiteral("All staff"));
    EXPECT_EQ(expectValueLabelsReadAsValues(&window), 7);
    EXPECT_EQ(spokenText(window.lblDescription), QStringLiteral("All staff"));
    expectEveryControlNamed(&window);
}

}  // namespace
}  // namespace accessibilitytest

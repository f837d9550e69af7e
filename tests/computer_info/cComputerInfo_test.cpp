// What the directory tells about a computer: its properties, and the sessions and open
// resources of its file server.
#include <gtest/gtest.h>

#include "computer_info/SessionEntries.h"
#include "computer_info/cComputerInfo.h"
#include "directory/Binding.h"
#include "directory/ErrorCodes.h"
#include "support/ComputerInfoNetwork.h"
#include "support/ErrorNumber.h"
#include "support/ListBoxDouble.h"
#include "support/TestNetwork.h"

using testsupport::errorNumber;
using testsupport::ListBoxDouble;

namespace {

const QString kSales = QStringLiteral("WinNT://SALES");
const QString kCorp = QStringLiteral("LDAP://DC=corp,DC=example");

// GoogleTest builds a new fixture for each test, so list starts empty there but carries its rows
// from one call to the next within a test.
class ComputerInfoOps : public ::testing::Test {
  protected:
    // No test names this member; holding it in the fixture keeps the network in existence for the
    // whole test body.
    testsupport::TestNetwork net{testsupport::computerInfoNetwork()};
    ListBoxDouble list;
};

}  // namespace

TEST(ConnectTime, SplitsIntoHoursMinutesAndSeconds) {
    // Hours are not carried into days: 90061 is 25 * 3600 + 61, which leaves 1 minute and 1
    // second. INT32_MAX gives 596523 hours with 847 seconds left, or 14 minutes and 7 seconds.
    // INT32_MIN is included because negating it would overflow.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "O hours, 0 minutes, 0 seconds"},
        {-1, "O hours, 0 minutes, 0 seconds"},
        {INT32_MIN, "O hours, 0 minutes, 0 seconds"},
        {1, "0 hours, 0 minutes, 1 seconds"},
        {59, "0 hours, 0 minutes, 59 seconds"},
        {3600, "1 hours, 0 minutes, 0 seconds"},
        {3725, "1 hours, 2 minutes, 5 seconds"},
        {90061, "25 hours, 1 minutes, 1 seconds"},
        {INT32_MAX, "596523 hours, 14 minutes, 7 seconds"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(computer_info::FormatConnectTime(seconds), text) << seconds;
}

TEST(ListEntries, SessionAndResourceTexts) {
    EXPECT_EQ(computer_info::SessionEntry("JO\\WS2", 59),
              "JO\\WS2 [Connect Time: 0 hours, 0 minutes, 59 seconds]");
    EXPECT_EQ(computer_info::ResourceEntry("11", "D:\\a.doc", "jo", 2),
              "11 [Path: D:\\a.doc]  [User: jo]  [Lock Count: 2]");
    // Only an empty name or one made of spaces becomes None. A tab counts as a name, and the
    // spaces around jo are kept, so blanks may be trimmed for the check but not for the text
    // shown.
    const std::pair<const char*, const char*> users[] = {
        {"", "None"}, {"   ", "None"}, {"\t", "\t"}, {" jo ", " jo "}};
    for (const auto& [user, shown] : users)
        EXPECT_EQ(computer_info::ResourceEntry("7", "p", user, 0),
                  QStringLiteral("7 [Path: p]  [User: %1]  [Lock Count: 0]").arg(shown));
}

TEST_F(ComputerInfoOps, AWinNTComputerShowsItsOwnProperties) {
    cComputerInfo info;
    info.ComputerInfo(kSales, "FS1", true);
    EXPECT_EQ(info.Processor, "x86 Family 6 Model 8");
    EXPECT_EQ(info.ProcessorCount, "2");
    EXPECT_EQ(info.OS, "Windows NT Server");
    EXPECT_EQ(info.OS_Version, "4.0");
    EXPECT_EQ(info.Owner, "Sales IT");
    EXPECT_EQ(info.Division, "");  // not set on this computer
    EXPECT_EQ(info.ADsClass, "Computer");
    EXPECT_EQ(info.ADsPath, "WinNT://SALES/FS1");
    EXPECT_EQ(info.ComputerName, "FS1");

    // The next computer starts from cleared fields, and one that cannot be bound leaves them so.
    info.ComputerInfo(kSales, "WS2", false);
    EXPECT_EQ(info.OS, "Windows NT Workstation");
    EXPECT_EQ(info.Processor, "");
    // The failure is captured as a number so that the test can go on to inspect the fields
    // afterwards.
    EXPECT_NE(errorNumber([&] { info.ComputerInfo(kSales, "NOPE", false); }), 0);
    EXPECT_EQ(info.OS, "");
    EXPECT_EQ(info.ADsPath, "");
}

TEST_F(ComputerInfoOps, AnLdapDomainShowsItsOwnObjectAndTheWinNTComputersSessions) {
    core::Snapshot chosen;
    // The sessions expected below come through this WinNT object, so it has to be in the snapshot
    // before cComputerInfo is built from it.
    chosen.NtComputer = directory::ADsGetObject("WinNT://APP1");
    cComputerInfo info(chosen);
    const QString entry = "LDAP://CN=APP1,CN=Computers,DC=corp,DC=example";
    info.ComputerInfo(kCorp, entry, false);
    EXPECT_EQ(info.Processor, "Not supported in LDAP");
    EXPECT_EQ(info.ProcessorCount, "Not supported in LDAP");
    // The path is that of the domain, although entry names the computer.
    EXPECT_EQ(info.ADsPath, kCorp);
    EXPECT_EQ(info.ADsClass.toLower(), "domaindns");
    EXPECT_EQ(info.OS, "");

    info.EnumSessions(list, kCorp, entry, false);
    EXPECT_EQ(list.items, QStringList{"ANN\\PC9 [Connect Time: 25 hours, 1 minutes, 1 seconds]"});
    // The list still holds the session row here, so an empty result shows that the old rows were
    // removed.
    info.EnumResources(list, kCorp, entry, false);
    EXPECT_TRUE(list.items.isEmpty());

    // Without the chosen computer's WinNT side there is no file server to ask.
    cComputerInfo none;
    // The list is already empty at this point; without this row the last check would pass even if
    // EnumSessions never touched it.
    list.AddItem("stale");
    EXPECT_EQ(errorNumber([&] { none.EnumSessions(list, kCorp, entry, false); }),
              directory::err::E_ADS_OBJECT_UNBOUND);
    EXPECT_TRUE(list.items.isEmpty());
}

TEST_F(ComputerInfoOps, SessionsAndResourcesOfAFileServer) {
    cComputerInfo info;
    info.EnumSessions(list, kSales, "FS1", true);
    // QStringList equality also compares order, so the rows must arrive in this sequence.
    EXPECT_EQ(list.items, (QStringList{"BOSS\\WS3 [Connect Time: O hours, 0 minutes, 0 seconds]",
                                       "JO\\WS2 [Connect Time: 1 hours, 2 minutes, 5 seconds]"}));
    // The two session rows are still in the list, and exact equality proves that they are
    // replaced, not added to.
    info.EnumResources(list, kSales, "FS1", true);
    EXPECT_EQ(list.items,
              (QStringList{"11 [Path: D:\\Sales\\plan.xls]  [User: jo]  [Lock Count: 2]",
                           "12 [Path: \\PIPE\\spoolss]  [User: None]  [Lock Count: 0]",
                           "13 [Path: D:\\Sales\\secret.doc]  [User: ?????]  [Lock Count: 0]"}));
}

// Having nothing to list is a normal result with an empty list, whereas a computer with no file
// server raises an error; both clear the old rows.
TEST_F(ComputerInfoOps, AFileServerWithoutSessionsAndAComputerWithoutOne) {
    cComputerInfo info;
    list.AddItem("stale");
    info.EnumSessions(list, kSales, "WS2", false);
    EXPECT_TRUE(list.items.isEmpty());
    info.EnumResources(list, kSales, "WS2", false);
    EXPECT_TRUE(list.items.isEmpty());

    list.AddItem("stale");
    EXPECT_NE(errorNumber([&] { info.EnumResources(list, kSales, "BARE", false); }), 0);
    EXPECT_TRUE(list.items.isEmpty());
    EXPECT_NE(errorNumber([&] { info.EnumSessions(list, kSales, "NOPE", false); }), 0);
}

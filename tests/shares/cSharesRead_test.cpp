/*
 * Checks the reading side of the share record: how a domain and computer become a file service
 * path, how shares are listed and how one is loaded. ShareInfo succeeds even if single values are
 * refused; those read "Access Denied" and switch off their control. A missing share fails the
 * whole call instead. Both lists and records are reused between calls, so several tests first
 * leave something behind to prove that the next call replaces it.
 */
#include "SharesFixture.h"
#include "directory/ErrorCodes.h"
#include "shares/FileService.h"

using namespace sharestest;

TEST_F(SharesTest, BothProvidersReachTheComputersFileService) {
    EXPECT_EQ(shares::fileServicePath(kNtDomain, kServer), "WinNT://SALES/FS1/lanmanserver");
    // An LDAP domain and computer are named by the short names of their objects.
    EXPECT_EQ(shares::fileServicePath(kAdDomain, kAdComputer), "WinNT://corp/WS01/lanmanserver");
    EXPECT_EQ(listed(), (QStringList{"Payroll$", "Public", "Quotes", "Vault"}));
    EXPECT_EQ(listed(kAdDomain, kAdComputer), QStringList{"Drop"});
    // A share without a remark reads an empty one.
    EXPECT_TRUE(shares.ShareInfo(kAdDomain, kAdComputer, "Drop", nullptr));
    EXPECT_EQ(shares.ShareDesc(), "");
    // The path reads back in the directory's spelling, CORP and LanmanServer, although the service
    // path above was built with corp and lanmanserver.
    EXPECT_EQ(shares.ADsPath(), "WinNT://CORP/WS01/LanmanServer/Drop");
}

TEST_F(SharesTest, AComputerWithoutFileServiceIsReportedAndListsNothing) {
    testsupport::ListBoxDouble list;
    // Left in the list so that the check below proves a failed call empties it too.
    list.AddItem("old entry");
    ui.expectMessage(
        "Could not get the container for Domain = WinNT://SALES and the computer "
        "name = NOPE");
    EXPECT_FALSE(shares.EnumShares(kNtDomain, "NOPE", list));
    EXPECT_TRUE(list.items.isEmpty());
}

TEST_F(SharesTest, ShareInfoFillsTheRecordAndLeavesBothControlsUsable) {
    // Asked for in lower case: the lookup ignores case, ShareName keeps the caller's spelling and
    // ADsPath shows the stored one, Quotes.
    EXPECT_TRUE(shares.ShareInfo(kNtDomain, kServer, "quotes", &controls));
    EXPECT_EQ(shares.ShareName(), "quotes");
    EXPECT_EQ(shares.FilePath(), "D:\\Sales\\Quotes");
    EXPECT_EQ(shares.ShareDesc(), "Customer quotes");
    EXPECT_EQ(shares.ADsPath(), "WinNT://SALES/FS1/LanmanServer/Quotes");
    EXPECT_EQ(shares.ADsClass(), "FileShare");
    EXPECT_EQ(shares.CurrentUserCount(), 2);
    EXPECT_EQ(shares.MaxUserCount(), 5);
    EXPECT_EQ(shares.HostComputer(), "WinNT://SALES/FS1");
    EXPECT_EQ(controls.state, (QMap<QString, bool>{{"lblFilePath", true}, {"txtShareDesc", true}}));
}

TEST_F(SharesTest, AValueTheAccountMayNotReadShowsAccessDeniedWithoutAMessage) {
    const struct {
        const char* share;
        const char* path;
        const char* description;
    } cases[] = {
        {"Vault", "Access Denied", "Secret"},
        {"Payroll$", "Access Denied", "Access Denied"},
        {"Public", "D:\\Public", "Everyone"},
    };
    // The order of the cases counts: Payroll$ switches both controls off, so Public passes only if
    // a readable value switches its control on again.
    for (const auto& c : cases) {
        EXPECT_TRUE(shares.ShareInfo(kNtDomain, kServer, c.share, &controls)) << c.share;
        EXPECT_EQ(shares.FilePath(), c.path) << c.share;
        EXPECT_EQ(shares.ShareDesc(), c.description) << c.share;
        EXPECT_EQ(controls.state["lblFilePath"], shares.FilePath() != "Access Denied") << c.share;
        EXPECT_EQ(controls.state["txtShareDesc"], shares.ShareDesc() != "Access Denied") << c.share;
        // The rest of a refused share still reads.
        EXPECT_EQ(shares.ADsClass(), "FileShare") << c.share;
    }
}

TEST_F(SharesTest, AMissingShareIsReportedAndClearsTheRecord) {
    // Payroll$ leaves refused values in the record and both controls off, so the checks after the
    // failed read cannot pass by accident.
    ASSERT_TRUE(shares.ShareInfo(kNtDomain, kServer, "Payroll$", &controls));
    ui.expectMessage("Error: " +
                     directory::err::describe(directory::err::E_NERR_NET_NAME_NOT_FOUND));
    EXPECT_FALSE(shares.ShareInfo(kNtDomain, kServer, "Gone", &controls));
    EXPECT_EQ(shares.ShareName(), "Gone");
    EXPECT_EQ(shares.FilePath(), "");
    EXPECT_EQ(shares.ADsPath(), "");
    EXPECT_EQ(shares.MaxUserCount(), 0);
    EXPECT_TRUE(controls.state["lblFilePath"]);
    EXPECT_TRUE(controls.state["txtShareDesc"]);
}

/*
 * Drives the share record against a network file that is created and installed afresh for each
 * test. EnumShares supplies names, ShareInfo loads one of them into the record, and AddShare
 * creates a share from what the setters put there. On MYHOST a share has to name a folder found on
 * the machine running the tests, while APPSRV1 goes by the folders of the demo data.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/modAPI_Error.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "shares/cShares.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace {

// The demo network as the program first creates it, with this machine joined as MYHOST.
class JoinedDemo : public ::testing::Test {
  protected:
    JoinedDemo() {
        // The file is written before it is installed, because the installation is given only its
        // path.
        const QString path = dir.filePath("network.db");
        platform::embedded::createNetworkFile(path, testsupport::TestNetwork::demoJson(), "MYHOST");
        platform::installEmbeddedNetwork(path);
    }
    ~JoinedDemo() override { platform::uninstallEmbeddedNetwork(); }

    // Destroyed after the destructor's body has run, so the network is uninstalled before its file
    // disappears.
    QTemporaryDir dir;
    testsupport::ScriptedUi ui;
    cShares shares;
};

}  // namespace

TEST_F(JoinedDemo, ThisMachinesSharesAreItsOwnFolders) {
    testsupport::ListBoxDouble list;
    ASSERT_TRUE(shares.EnumShares("WinNT://CORP", "MYHOST", list));
    // An empty list would let the loop below pass without checking a single share.
    ASSERT_FALSE(list.items.isEmpty());
    for (const QString& name : list.items) {
        ASSERT_TRUE(shares.ShareInfo("WinNT://CORP", "MYHOST", name, nullptr));
        EXPECT_TRUE(QFileInfo(shares.FilePath()).isDir()) << shares.FilePath().toStdString();
    }
    shares.ShareName("Drop");
    shares.FilePath(dir.path());
    shares.MaxUserCount(-1);
    EXPECT_TRUE(shares.AddShare("WinNT://CORP", "MYHOST"));
    shares.ShareName("Windows");
    shares.FilePath("C:\\WINNT");
    ui.expectMessage("Error Adding a new Share, Windows\r\n" +
                     modAPI_Error::ApiErrorText(directory::err::E_NERR_UNKNOWN_DEV_DIR));
    EXPECT_FALSE(shares.AddShare("WinNT://CORP", "MYHOST"));
}

TEST_F(JoinedDemo, TheServersKnowTheirOwnFolders) {
    shares.ShareName("Projects");
    shares.FilePath("E:\\Projects");
    shares.MaxUserCount(10);
    EXPECT_TRUE(shares.AddShare("LDAP://DC=corp,DC=example",
                                "LDAP://CN=APPSRV1,CN=Computers,DC=corp,DC=example"));
    shares.ShareName("Nowhere");
    shares.FilePath("F:\\Nowhere");
    ui.expectMessageStartingWith("Error Adding a new Share, Nowhere\r\n");
    EXPECT_FALSE(shares.AddShare("WinNT://CORP", "APPSRV1"));
}

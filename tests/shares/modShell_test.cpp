/*
 * Tests the folder browse against a shell double. The browse asks the installed shell for a root
 * item, shows the dialog, and turns the chosen item into a path or, if it has none, into its
 * display name. The installed shell is shared by the whole program, so the fixture puts the
 * previous one back after each test.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <optional>
#include <set>

#include "directory/ShellServices.h"
#include "shares/modShell.h"

namespace {

// A shell whose dialog answers as the test says, and which checks that every item it handed
// out comes back.
class ShellDouble : public directory::ShellServices {
  public:
    // Anything but 0 makes the root lookup fail and hand out no item.
    int32_t rootStatus = 0;
    std::optional<QString> choice;  // nullopt: the user cancels
    bool hasPath = true;
    directory::FolderBrowseRequest seen;
    int32_t folderAsked = -1;
    std::set<directory::ShellItem> live;

    int32_t specialFolderLocation(QObject*, int32_t folder, directory::ShellItem* item) override {
        folderAsked = folder;
        *item = rootStatus == 0 ? hand() : 0;
        return rootStatus;
    }
    directory::ShellItem browseForFolder(const directory::FolderBrowseRequest& r) override {
        seen = r;
        if (!choice) return 0;
        // The length is given because the text would otherwise end at its NUL: 10 characters of
        // name, the NUL and 13 more make 24.
        write(QString::fromUtf16(u"Shown name\0junk after it", 24), r.displayName);
        return hand();
    }
    bool pathFromItem(directory::ShellItem, char16_t* path) override {
        if (hasPath) write(*choice + QChar(u'\0') + QStringLiteral("stale"), path);
        return hasPath;
    }
    void freeItem(directory::ShellItem item) override { live.erase(item); }

  private:
    directory::ShellItem hand() { return *live.insert(next++).first; }
    // Copies exactly the text's length and adds no terminator, so the NUL inside the text is what
    // ends the value for the reader.
    static void write(const QString& text, char16_t* buffer) {
        for (qsizetype i = 0; i < text.size(); ++i) buffer[i] = text[i].unicode();
    }
    // Starts above 0, the value that stands for no item.
    directory::ShellItem next = 100;
};

class BrowseForFolder : public ::testing::Test {
  protected:
    BrowseForFolder() { previous = directory::installShellServices(shell); }
    ~BrowseForFolder() override {
        // Reads the fixture's own pointer, which still holds the double when a test has replaced
        // the installed shell.
        EXPECT_TRUE(shell->live.empty());
        directory::installShellServices(previous);
    }
    int32_t browse() {
        return modShell::BrowseForFolder(directory::csidl::Drives, 1, path, "Select a Folder",
                                         &owner);
    }

    std::shared_ptr<ShellDouble> shell = std::make_shared<ShellDouble>();
    std::shared_ptr<directory::ShellServices> previous;
    QObject owner;
    QString path = QStringLiteral("D:\\Before");
};

}  // namespace

TEST_F(BrowseForFolder, AChosenFolderBecomesThePathUpToItsNul) {
    shell->choice = QStringLiteral("/srv/files");
    EXPECT_EQ(browse(), 0);
    EXPECT_EQ(path, "/srv/files");
    EXPECT_EQ(shell->folderAsked, directory::csidl::Drives);
    EXPECT_EQ(shell->seen.owner, &owner);
    EXPECT_EQ(shell->seen.title, "Select a Folder");
    EXPECT_EQ(shell->seen.flags, 1u);
}

TEST_F(BrowseForFolder, AnItemWithoutAPathGivesItsDisplayName) {
    shell->choice = QStringLiteral("/srv/files");
    shell->hasPath = false;
    EXPECT_EQ(browse(), 0);
    EXPECT_EQ(path, "Shown name");
}

TEST_F(BrowseForFolder, CancelOrAnUnknownRootKeepsThePath) {
    EXPECT_EQ(browse(), modShell::kBrowseCancelled);
    EXPECT_EQ(path, "D:\\Before");
    shell->rootStatus = 0x80070057;
    // With a folder ready to be chosen, only the failed root lookup can account for the cancelled
    // result.
    shell->choice = QStringLiteral("/srv");
    EXPECT_EQ(browse(), modShell::kBrowseCancelled);
    EXPECT_EQ(path, "D:\\Before");
}

TEST_F(BrowseForFolder, NoShellInstalledMeansNothingCanBeChosen) {
    directory::installShellServices(nullptr);
    EXPECT_EQ(browse(), modShell::kBrowseCancelled);
    EXPECT_EQ(path, "D:\\Before");
}

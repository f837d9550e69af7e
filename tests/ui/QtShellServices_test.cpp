#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <array>

#include "ui/gui/QtShellServices.h"

using directory::ShellItem;
using ui::QtShellServices;

namespace {

QString text(const std::array<char16_t, directory::kShellMaxPath>& buffer) {
    return QString::fromUtf16(buffer.data());
}

}  // namespace

TEST(QtShellServices, TheFolderDialogStartsAtTheRootAndShowsFoldersOnly) {
    QTemporaryDir chosen;
    QString startedAt;
    bool foldersOnly = false;
    QString title;
    QtShellServices shell([&](QDialog& d) {
        auto& dialog = dynamic_cast<QFileDialog&>(d);
        startedAt = dialog.directory().absolutePath();
        foldersOnly = dialog.fileMode() == QFileDialog::Directory &&
                      dialog.testOption(QFileDialog::ShowDirsOnly);
        title = dialog.windowTitle();
        dialog.selectFile(chosen.path());
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    ShellItem root = 0;
    ASSERT_EQ(shell.specialFolderLocation(nullptr, directory::csidl::Drives, &root), 0);
    std::array<char16_t, directory::kShellMaxPath> name{};
    directory::FolderBrowseRequest request{nullptr, root, name.data(), "Select a Folder",
                                           directory::kBrowseFileSystemFoldersOnly};
    const ShellItem item = shell.browseForFolder(request);
    ASSERT_NE(item, 0u);
    EXPECT_EQ(startedAt, QDir::rootPath());
    EXPECT_TRUE(foldersOnly);
    EXPECT_EQ(title, "Select a Folder");
    std::array<char16_t, directory::kShellMaxPath> path{};
    ASSERT_TRUE(shell.pathFromItem(item, path.data()));
    EXPECT_EQ(text(path), QDir::cleanPath(chosen.path()));
    EXPECT_EQ(text(name), QDir(chosen.path()).dirName());
    shell.freeItem(item);
    shell.freeItem(root);
    EXPECT_EQ(shell.itemsOutstanding(), 0u);
}

TEST(QtShellServices, CancelGivesNoItemAndAnUnknownFolderNoRoot) {
    QtShellServices shell([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    ShellItem root = 0;
    EXPECT_NE(shell.specialFolderLocation(nullptr, 9999, &root), 0);
    EXPECT_EQ(root, 0u);
    ASSERT_EQ(shell.specialFolderLocation(nullptr, directory::csidl::Drives, &root), 0);
    directory::FolderBrowseRequest request{nullptr, root, nullptr, "Select a Folder", 1};
    EXPECT_EQ(shell.browseForFolder(request), 0u);
    shell.freeItem(root);
    EXPECT_EQ(shell.itemsOutstanding(), 0u);
}

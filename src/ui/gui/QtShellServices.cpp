/*
 * Stands in for the shell's folder browsing with handles that map to paths. A caller gets a root
 * handle from specialFolderLocation, passes it to browseForFolder, turns the resulting handle into
 * a path with pathFromItem, and gives each handle back through freeItem. Handle 0 means no item,
 * whether through failure or a cancelled dialog.
 */
#include "ui/gui/QtShellServices.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "directory/ErrorCodes.h"

namespace ui {

namespace {

// Copies text with its NUL into a buffer of the shell's size; false when it does not fit.
bool copyOut(const QString& text, char16_t* buffer) {
    // The limit includes the NUL, so the longest text that fits has one character less than it.
    if (!buffer || text.size() >= directory::kShellMaxPath) return false;
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), buffer);
    buffer[text.size()] = u'\0';
    return true;
}

}  // namespace

QtShellServices::QtShellServices(Runner run) : m_run(std::move(run)) {
    // Calling an empty std::function would throw, so the default is filled in here once.
    if (!m_run) m_run = [](QDialog& dialog) { return dialog.exec(); };
}

directory::ShellItem QtShellServices::newItem(const QString& path) {
    // The counter only goes up, so a freed handle is not given out again for another path.
    const directory::ShellItem id = m_next++;
    m_items.emplace(id, path);
    return id;
}

int32_t QtShellServices::specialFolderLocation(QObject*, int32_t folder,
                                               directory::ShellItem* item) {
    *item = 0;
    if (folder == directory::csidl::Drives)
        *item = newItem(QDir::rootPath());
    else if (folder == directory::csidl::Desktop)
        *item = newItem(QDir::homePath());
    else
        return directory::err::E_INVALID_PARAMETER;
    return 0;
}

directory::ShellItem QtShellServices::browseForFolder(
    const directory::FolderBrowseRequest& request) {
    auto root = m_items.find(request.root);
    // The root must be a handle still held in the map; otherwise no dialog opens.
    if (root == m_items.end()) return 0;
    QFileDialog dialog(qobject_cast<QWidget*>(request.owner), request.title, root->second);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.flags & directory::kBrowseFileSystemFoldersOnly)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (m_run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    const QString chosen = QDir::cleanPath(dialog.selectedFiles().constFirst());
    // The last part of the path is the display name: /home/docs gives docs. The root / has no last
    // part, so the whole path is shown instead.
    const QString name = QFileInfo(chosen).fileName();
    copyOut(name.isEmpty() ? chosen : name, request.displayName);
    return newItem(chosen);
}

bool QtShellServices::pathFromItem(directory::ShellItem item, char16_t* path) {
    auto found = m_items.find(item);
    return found != m_items.end() && copyOut(found->second, path);
}

void QtShellServices::freeItem(directory::ShellItem item) {
    m_items.erase(item);
}

void installQtShellServices() {
    directory::installShellServices(std::make_shared<QtShellServices>());
}

}  // namespace ui

#pragma once
// The shell's folder-browse services the folder picker calls on: resolving a special folder,
// showing the folder-browse dialog, turning the chosen item into a path, releasing items.
// The platform installs one implementation; tests replace it with their own.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace directory {

// An item of the shell's name space as the shell hands it out; 0 is none.
using ShellItem = std::uintptr_t;
// The size, NUL included, of the text buffers the shell fills.
constexpr int kShellMaxPath = 260;

// Special-folder numbers.
namespace csidl {
constexpr int32_t Desktop = 0;
// The virtual folder that holds the drives: the top of the file system.
constexpr int32_t Drives = 17;
}  // namespace csidl

// Browse flags.
constexpr uint32_t kBrowseFileSystemFoldersOnly = 1;

struct FolderBrowseRequest {
    QObject* owner = nullptr;
    ShellItem root = 0;
    // kShellMaxPath characters the dialog fills with the chosen item's display name.
    char16_t* displayName = nullptr;
    QString title;
    uint32_t flags = 0;
};

class ShellServices {
  public:
    virtual ~ShellServices() = default;
    // Resolves a special-folder number; on status 0 *item holds the folder's item.
    virtual int32_t specialFolderLocation(QObject* owner, int32_t folder, ShellItem* item) = 0;
    // Shows the folder-browse dialog and waits for it; 0 when the user cancelled.
    virtual ShellItem browseForFolder(const FolderBrowseRequest& request) = 0;
    // Writes the item's file-system path, NUL-terminated, into path (kShellMaxPath
    // characters); false when the item has none or it does not fit.
    virtual bool pathFromItem(ShellItem item, char16_t* path) = 0;
    virtual void freeItem(ShellItem item) = 0;
};

// The installed services. Until something is installed no special folder resolves.
ShellServices& shellServices();
// Installs services (nullptr: back to none) and returns the previous ones.
std::shared_ptr<ShellServices> installShellServices(std::shared_ptr<ShellServices> services);

}  // namespace directory

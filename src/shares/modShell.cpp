/*
 * Turns a special folder number into a shell item, runs the browse dialog from it and converts the
 * chosen item to text through fixed-size, zero-filled buffers.
 */
#include "shares/modShell.h"

#include <array>

#include "directory/ShellServices.h"

namespace modShell {

namespace {

using Buffer = std::array<char16_t, directory::kShellMaxPath>;

// The text before the first NUL of a buffer the shell filled.
QString TrimAtNul(const Buffer& buffer) {
    // The size check comes first, so a buffer without a NUL is taken whole and never read past its
    // end.
    qsizetype length = 0;
    while (length < static_cast<qsizetype>(buffer.size()) && buffer[length] != u'\0') ++length;
    return QString::fromUtf16(buffer.data(), length);
}

}  // namespace

int32_t BrowseForFolder(int32_t xi_lngRootFolder, uint32_t xi_lngFlags, QString& xio_strPath,
                        const QString& xi_strTitle, QObject* xi_objOwner) {
    directory::ShellServices& shell = directory::shellServices();
    directory::ShellItem root = 0;
    if (shell.specialFolderLocation(xi_objOwner, xi_lngRootFolder, &root) != 0 || root == 0)
        return kBrowseCancelled;
    Buffer displayName{};
    directory::FolderBrowseRequest request;
    request.owner = xi_objOwner;
    request.root = root;
    request.displayName = displayName.data();
    request.title = xi_strTitle;
    request.flags = xi_lngFlags;
    const directory::ShellItem chosen = shell.browseForFolder(request);
    // Freed before the cancel test, so both outcomes release it.
    shell.freeItem(root);
    if (chosen == 0) return kBrowseCancelled;
    Buffer path{};
    // An item without a path yields its display name instead, so a result of 0 does not guarantee
    // a file system path.
    xio_strPath =
        shell.pathFromItem(chosen, path.data()) ? TrimAtNul(path) : TrimAtNul(displayName);
    shell.freeItem(chosen);
    return 0;
}

}  // namespace modShell

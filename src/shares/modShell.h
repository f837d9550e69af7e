#pragma once
// The folder picker: the shell's folder-browse dialog, reduced to a path in and out.
#include <QObject>
#include <QString>
#include <cstdint>

namespace modShell {

// The result when the root cannot be resolved or the user cancels.
constexpr int32_t kBrowseCancelled = 1208;

// Shows the folder-browse dialog below the special folder xi_lngRootFolder. Returns 0 with
// xio_strPath set to the chosen folder, or kBrowseCancelled with xio_strPath unchanged.
int32_t BrowseForFolder(int32_t xi_lngRootFolder, uint32_t xi_lngFlags, QString& xio_strPath,
                        const QString& xi_strTitle, QObject* xi_objOwner);

}  // namespace modShell

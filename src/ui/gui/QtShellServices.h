#pragma once
// The shell's folder browsing on this machine: the drives are the file-system root, and the
// folder-browse dialog is Qt's folder dialog, showing folders only. It is a dialog, so it
// lives with the toolkit; the program and its tools install it beside installQtToolkit.
#include <QString>
#include <functional>
#include <map>

#include "directory/ShellServices.h"

class QDialog;

namespace ui {

class QtShellServices : public directory::ShellServices {
  public:
    // How the dialog is run; the default waits for the user. Tests hand in their own.
    using Runner = std::function<int(QDialog&)>;
    explicit QtShellServices(Runner run = {});

    int32_t specialFolderLocation(QObject* owner, int32_t folder,
                                  directory::ShellItem* item) override;
    directory::ShellItem browseForFolder(const directory::FolderBrowseRequest& request) override;
    bool pathFromItem(directory::ShellItem item, char16_t* path) override;
    void freeItem(directory::ShellItem item) override;

    // Items handed out and not yet freed.
    std::size_t itemsOutstanding() const { return m_items.size(); }

  private:
    directory::ShellItem newItem(const QString& path);

    Runner m_run;
    std::map<directory::ShellItem, QString> m_items;
    directory::ShellItem m_next = 1;
};

// Installs QtShellServices as the program's shell services.
void installQtShellServices();

}  // namespace ui

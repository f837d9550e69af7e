/*
 * Keeps one shell-services object for the whole process, starting with a default that resolves no
 * folder and reports every browse as cancelled.
 */
#include "directory/ShellServices.h"

#include "directory/ErrorCodes.h"

namespace directory {

namespace {

// A machine without a shell: nothing can be browsed.
class NoShellServices : public ShellServices {
  public:
    int32_t specialFolderLocation(QObject*, int32_t, ShellItem* item) override {
        *item = 0;
        return err::E_NOTIMPL;
    }
    ShellItem browseForFolder(const FolderBrowseRequest&) override { return 0; }
    bool pathFromItem(ShellItem, char16_t*) override { return false; }
    void freeItem(ShellItem) override {}
};

std::shared_ptr<ShellServices>& installed() {
    static std::shared_ptr<ShellServices> services = std::make_shared<NoShellServices>();
    return services;
}

}  // namespace

// The reference is good only while the object stays installed or another owner keeps it alive.
ShellServices& shellServices() {
    return *installed();
}

std::shared_ptr<ShellServices> installShellServices(std::shared_ptr<ShellServices> services) {
    // The move empties the slot, so the next line must refill it before shellServices()
    // dereferences it.
    auto previous = std::move(installed());
    installed() = services ? std::move(services) : std::make_shared<NoShellServices>();
    return previous;
}

}  // namespace directory

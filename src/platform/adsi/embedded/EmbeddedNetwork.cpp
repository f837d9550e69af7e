#include "platform/adsi/embedded/EmbeddedNetwork.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform {

void installEmbeddedNetwork(const QString&) {
    throw directory::DirError(directory::err::E_NOTIMPL);
}

void uninstallEmbeddedNetwork() {}

QString defaultNetworkPath() {
    throw directory::DirError(directory::err::E_NOTIMPL);
}

namespace embedded {

void createNetworkFile(const QString&, const QString&, const QString&) {
    throw directory::DirError(directory::err::E_NOTIMPL);
}

std::optional<QString> primaryDomainController(const QString&) {
    return std::nullopt;
}

}  // namespace embedded
}  // namespace platform

#include "platform/adsi/embedded/Management.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::embedded {

QList<ManagementInstance> managementInstances(const QString&, const QString&, const QString&,
                                              const QString&) {
    throw directory::DirError(directory::err::E_RPC_SERVER_UNAVAILABLE);
}

}  // namespace platform::embedded

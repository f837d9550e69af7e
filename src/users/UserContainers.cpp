#include "users/UserContainers.h"

#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace usercontainers {

directory::ObjectPtr mainNtDomain() {
    return frmDirwarden::instance().NtDomain();
}

directory::ObjectPtr winNtAccountContainer(const QString& domainPath, const QString& computerName,
                                           bool isDomain) {
    if (isDomain) return mainNtDomain();
    return modMain::GetContainer(domainPath, computerName, false);
}

directory::ObjectPtr winNtUser(const QString& domainPath, const QString& computerName,
                               const QString& userName, bool isDomain) {
    const directory::ObjectPtr container =
        winNtAccountContainer(domainPath, computerName, isDomain);
    return bound(container).GetObject(QStringLiteral("user"), userName);
}

directory::IADs& bound(const directory::ObjectPtr& object) {
    if (!object) throw directory::DirError(directory::err::E_ADS_OBJECT_UNBOUND);
    return *object;
}

}  // namespace usercontainers

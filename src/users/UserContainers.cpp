/*
 * Finds the WinNT container and the user object of an account. winNtUser picks the container
 * through winNtAccountContainer and passes it through bound(), so a missing container raises a
 * directory error instead of a null access. Nothing is kept between calls.
 */
#include "users/UserContainers.h"

#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace users {

directory::ObjectPtr winNtAccountContainer(const directory::ObjectPtr& ntDomain,
                                           const QString& domainPath, const QString& computerName,
                                           bool isDomain) {
    if (isDomain) return ntDomain;
    return modMain::GetContainer(domainPath, computerName, false);
}

directory::ObjectPtr winNtUser(const directory::ObjectPtr& ntDomain, const QString& domainPath,
                               const QString& computerName, const QString& userName,
                               bool isDomain) {
    const directory::ObjectPtr container =
        winNtAccountContainer(ntDomain, domainPath, computerName, isDomain);
    return bound(container).GetObject(QStringLiteral("user"), userName);
}

// The reference does not keep the object alive; the caller must hold its pointer for as long as it
// is used.
directory::IADs& bound(const directory::ObjectPtr& object) {
    if (!object) throw directory::DirError(directory::err::E_ADS_OBJECT_UNBOUND);
    return *object;
}

}  // namespace users

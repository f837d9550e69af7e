#include "users/UserContainers.h"

#if __has_include("browse/frmDirwarden.h")
#include "browse/frmDirwarden.h"
#define DW_HAVE_MAIN_WINDOW 1
#endif
#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace usercontainers {

directory::ObjectPtr mainNtDomain() {
#ifdef DW_HAVE_MAIN_WINDOW
    return frmDirwarden::instance().NtDomain();
#else
    return nullptr;
#endif
}

directory::ObjectPtr winNtAccountContainer(const QString& domainPath, const QString& computerName,
                                           bool isDomain) {
    if (isDomain) return mainNtDomain();
    return modMain::GetContainer(domainPath, computerName, false);
}

directory::IADs& bound(const directory::ObjectPtr& object) {
    if (!object) throw directory::DirError(directory::err::E_ADS_OBJECT_UNBOUND);
    return *object;
}

}  // namespace usercontainers

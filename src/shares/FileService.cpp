/*
 * Builds the directory path of a computer's lanmanserver service and binds to it, throwing a
 * DirError when the bound object is not a container.
 */
#include "shares/FileService.h"

#include "core/modAPI_Error.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/ErrorCodes.h"

namespace shares {

QString fileServicePath(const QString& domain, const QString& computer) {
    if (modMain::IsLdapPath(domain))
        return QStringLiteral("WinNT://") + modMain::GetObjectShortName(domain) + QLatin1Char('/') +
               modMain::GetObjectShortName(computer) + QStringLiteral("/lanmanserver");
    return domain + QLatin1Char('/') + computer + QStringLiteral("/lanmanserver");
}

directory::ObjectPtr bindFileService(const QString& domain, const QString& computer) {
    directory::ObjectPtr service = directory::ADsGetObject(fileServicePath(domain, computer));
    if (!service->IsContainer()) throw directory::DirError(directory::err::E_NOINTERFACE);
    return service;
}

// Falls back to the failure's own description when looking up the text fails as well.
QString errorText(const directory::DirError& e) {
    try {
        return modAPI_Error::ApiErrorText(e.number());
    } catch (const directory::DirError&) {
        return e.description();
    }
}

}  // namespace shares

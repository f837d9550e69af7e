/*
 * Turns a chosen entry into its bound containers, with the path's form deciding whether one
 * container or a pair comes back.
 */
#include "browse/ChosenContainers.h"

#include "core/modMain.h"
#include "directory/Binding.h"

namespace browse {

ChosenContainers bindDomain(const QString& domainPath) {
    if (!modMain::IsLdapPath(domainPath)) return {directory::ADsGetObject(domainPath), nullptr};
    // Bound first, so a failing LDAP path throws before its WinNT view is looked up.
    directory::ObjectPtr w2k = directory::ADsGetObject(domainPath);
    return {modMain::GetNtContainerFor(domainPath), std::move(w2k)};
}

ChosenContainers bindComputer(const QString& computerName) {
    if (!modMain::IsLdapPath(computerName))
        return {directory::ADsGetObject(QStringLiteral("WinNT://") + computerName), nullptr};
    directory::ObjectPtr w2k = directory::ADsGetObject(computerName);
    return {modMain::GetNtContainerFor(computerName), std::move(w2k)};
}

}  // namespace browse

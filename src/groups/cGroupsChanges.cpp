// The changing operations of cGroups: creating and deleting groups and adding members.
#include "groups/cGroups.h"

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "groups/GroupFailures.h"
#include "groups/GroupNames.h"
#include "ui/Services.h"

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;

namespace {

const QString kGroupClass = QStringLiteral("group");

// An LDAP domain's groups are created and deleted through its WinNT view, the container
// handed to the window for the domain it lists.
ObjectPtr changeContainer(const ObjectPtr& ntDomain, const QString& domain, const QString& computer,
                          bool isDomain) {
    if (!modMain::IsLdapPath(domain)) return modMain::GetContainer(domain, computer, isDomain);
    if (!ntDomain) throw DirError(directory::err::E_ADS_OBJECT_UNBOUND);
    return ntDomain;
}

QString memberPath(const QString& domain, const QString& computer, const QString& user,
                   bool isDomain) {
    // An LDAP user is named by the ADsPath it was listed under.
    if (modMain::IsLdapPath(domain)) return user;
    if (isDomain) return domain + QLatin1Char('/') + user;
    return domain + QLatin1Char('/') + computer + QLatin1Char('/') + user;
}

}  // namespace

bool cGroups::AddGroup(const QString& xi_strGroupName, const QString& /*xi_strAdsiGroupName*/,
                       const QString& xi_strGroupDesc, const QString& xi_strDomainName,
                       const QString& xi_strComputerName, bool xi_blnIsDomain, bool xi_blnIsLocal) {
    directory::Tolerant steps;
    ObjectPtr container;
    ObjectPtr group;
    steps.run([&] {
        container = changeContainer(m_snapshot.NtDomain, xi_strDomainName, xi_strComputerName,
                                    xi_blnIsDomain);
    });
    if (container) steps.run([&] { group = container->Create(kGroupClass, xi_strGroupName); });
    // Every step is tried, but a step without an object is skipped so that the failure
    // reported is the one that stopped the group from being made.
    if (group) {
        if (xi_blnIsDomain) {
            const int32_t type = xi_blnIsLocal ? groups::kLocalGroup : groups::kGlobalGroup;
            steps.run([&] { group->Put(QStringLiteral("groupType"), Variant(type)); });
        }
        steps.run([&] { directory::IADsGroup(group).setDescription(xi_strGroupDesc); });
        steps.run([&] { group->SetInfo(); });
    }
    if (!steps.failed()) return true;
    ui::msgBox(QStringLiteral("Error adding a group: ") + groups::errorText(*steps.lastError()));
    return false;
}

bool cGroups::DelGroup(const QString& xi_strGroupName, const QString& /*xi_strAdsiGroupName*/,
                       const QString& xi_strDomainName, const QString& xi_strComputerName,
                       bool xi_blnIsDomain) {
    try {
        changeContainer(m_snapshot.NtDomain, xi_strDomainName, xi_strComputerName, xi_blnIsDomain)
            ->Delete(kGroupClass, xi_strGroupName);
        return true;
    } catch (const DirError& e) {
        groups::showError(e);
        return false;
    }
}

bool cGroups::AddUserToGroup(const QString& xi_strGroupName, const QString& xi_strAdsiGroupName,
                             const QString& xi_strUserName, const QString& xi_strDomainName,
                             const QString& xi_strComputerName, bool xi_blnIsDomain) {
    const bool ldap = modMain::IsLdapPath(xi_strDomainName);
    try {
        ObjectPtr group =
            ldap ? directory::ADsGetObject(xi_strAdsiGroupName)
                 : modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain)
                       ->GetObject(kGroupClass, xi_strGroupName);
        directory::IADsGroup(group).Add(
            memberPath(xi_strDomainName, xi_strComputerName, xi_strUserName, xi_blnIsDomain));
        return true;
    } catch (const DirError& e) {
        groups::showError(e);
        return false;
    }
}

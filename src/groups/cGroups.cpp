#include "groups/cGroups.h"

#include "core/Blanks.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/Query.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "groups/GroupFailures.h"
#include "groups/GroupNames.h"
#include "groups/ValueText.h"
#include "ui/ListFill.h"
#include "ui/Services.h"

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;

namespace {

const QString kGroupClass = QStringLiteral("group");
const QString kNotWithWinNT = QStringLiteral("Not available with WinNT provider");

// Reads of a record field: a failure leaves the field as it was.
template <typename Read>
void quietly(Read&& read) {
    directory::Tolerant().run(std::forward<Read>(read));
}

// A cell that cannot be read gives empty text, so one bad attribute does not cost the group its
// row.
QString cellText(const directory::Recordset& rows, int index) {
    QString text;
    quietly([&] { text = groups::ValueText(rows.Fields(index).Value()); });
    return text;
}

void listUsersContainerGroups(ui::ListBox& list, const ObjectPtr& domain) {
    ui::ListFill fill(list);
    for (const ObjectPtr& child : directory::children(domain)) {
        if (child->Name().compare(QStringLiteral("CN=Users"), Qt::CaseInsensitive) != 0) continue;
        // The directory hands over the groups alone instead of every user beside them.
        child->SetFilter({kGroupClass});
        for (const ObjectPtr& entry : directory::children(child))
            if (entry->Class().compare(kGroupClass, Qt::CaseInsensitive) == 0)
                fill.add(entry->ADsPath());
    }
}

void listNtGroups(ui::ListBox& list, const ObjectPtr& container, bool markGlobal) {
    container->SetFilter({QStringLiteral("Group")});
    ui::ListFill fill(list);
    for (const ObjectPtr& group : directory::children(container)) {
        // groupType is read only when global groups are to be marked, so a computer's groups cost
        // no extra read. With the flag set, Sales is listed as [-Sales-]; a read that fails ends
        // the whole listing.
        const bool global = markGlobal && (group->Get(QStringLiteral("groupType")).toInt32() &
                                           groups::kGlobalGroup);
        fill.add(global ? groups::GlobalGroupEntry(group->Name()) : group->Name());
    }
}

void listMembers(const ObjectPtr& group, ui::ListBox& members) {
    ObjectPtr collection;
    std::unique_ptr<directory::Enumerator> walk;
    quietly([&] {
        collection = directory::IADsGroup(group).Members().toObject();
        walk = collection->NewEnum();
    });
    // The members of the group shown before must go even when these cannot be walked.
    members.Clear();
    if (!walk) return;
    for (;;) {
        ObjectPtr member;
        try {
            member = walk->Next();
        } catch (const DirError& e) {
            // The collection cannot be walked past a broken element.
            groups::showError(e);
            return;
        }
        if (!member) return;
        // A member whose name cannot be read is reported and skipped, since the enumerator has
        // already moved past it.
        try {
            members.AddItem(member->Name());
        } catch (const DirError& e) {
            groups::showError(e);
        }
    }
}

}  // namespace

void cGroups::EnumAllGroups(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                            const QString& xi_strComputerName, bool xi_blnIsDomain) {
    xio_ctrlListBox.Clear();
    const bool ldap = modMain::IsLdapPath(xi_strDomainName);
    try {
        if (ldap && modMain::IsWin2000()) return listByQuery(xio_ctrlListBox, xi_strDomainName);
        ObjectPtr container =
            modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain);
        if (ldap)
            listUsersContainerGroups(xio_ctrlListBox, container);
        else
            listNtGroups(xio_ctrlListBox, container, xi_blnIsDomain);
    } catch (const DirError& e) {
        // The list keeps what was found before the failure.
        groups::showError(e);
    }
}

void cGroups::listByQuery(ui::ListBox& list, const QString& domain) {
    directory::Connection connection;
    connection.Provider = QStringLiteral("ADsDSOObject");
    connection.Open(QStringLiteral("Active Directory Provider"), QString(), QString(), -1);
    // The text has four parts split by semicolons: the base in angle brackets, the filter, the
    // attributes and the scope. With subtree, groups at any depth below the base are found.
    directory::Recordset rows =
        connection.Execute(QStringLiteral("<") + domain + QStringLiteral(">;") +
                               QStringLiteral("(objectCategory=group);") +
                               QStringLiteral("sAMAccountName,Description,ADsPath,name;subtree"),
                           -1);
    // The old rows go only after the query has succeeded, so a failed one leaves the earlier paths
    // translatable.
    m_table.clear();
    ui::ListFill fill(list);
    for (; !rows.isEOF(); rows.MoveNext()) {
        // The cells are picked by their place in the attribute list above: 0 account name, 2
        // ADsPath, 3 common name, 1 description. Changing that list means changing these indexes.
        core::LdapLookupTable::Row row{cellText(rows, 0), cellText(rows, 2), cellText(rows, 3),
                                       cellText(rows, 1)};
        fill.add(row[core::LdapLookupTable::ADsPath]);
        m_table.append(std::move(row));
    }
}

// quietly leaves a failed field as it was, so without this reset the new record would show the
// previous group's value.
void cGroups::ClearGroupInfo() {
    m_info = tGroupInfo();
}

void cGroups::GroupInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strGroupName, const QString& /*xi_strAdsiGroupName*/,
                        bool xi_blnIsDomain, ui::ListBox& xio_ctrlListBoxMembers) {
    ClearGroupInfo();
    if (core::trimBlanks(xi_strGroupName).isEmpty()) return;
    ObjectPtr group;
    const bool ldap = modMain::IsLdapPath(xi_strDomainName);
    try {
        // An LDAP domain's group is also fetched through a WinNT container, which is why the
        // caller passes the account name and not the listed ADsPath.
        ObjectPtr container =
            ldap ? modMain::GetNtContainerFor(xi_strDomainName)
                 : modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain);
        if (!ldap) container->SetFilter({QStringLiteral("Group")});
        group = container->GetObject(kGroupClass, xi_strGroupName);
    } catch (const DirError&) {
        // Without the group there is nothing to show: the record stays cleared.
        return;
    }
    if (ldap) {
        quietly([&] {
            m_info.AccountName = groups::ValueText(group->Get(QStringLiteral("sAMAccountName")));
        });
        // Set first so that a failed read leaves empty text.
        m_info.MemberOf = QString();
        quietly([&] { m_info.MemberOf = group->Get(QStringLiteral("memberOf")); });
    } else {
        m_info.AccountName = kNotWithWinNT;
        m_info.MemberOf = kNotWithWinNT;
    }
    readCommonFields(group, xi_blnIsDomain);
    listMembers(group, xio_ctrlListBoxMembers);
}

// Each field has its own quietly call, so one that cannot be read does not stop those after it.
// The type text comes last because it is derived from GroupType.
void cGroups::readCommonFields(const ObjectPtr& group, bool isDomain) {
    quietly(
        [&] { m_info.Description = groups::ValueText(directory::IADsGroup(group).Description()); });
    quietly([&] { m_info.ADsPath = group->ADsPath(); });
    quietly([&] { m_info.ADsClass = group->Class(); });
    quietly([&] { m_info.GroupGUID = group->GUID(); });
    quietly([&] { m_info.GroupType = group->Get(QStringLiteral("groupType")).toInt32(); });
    // A type that cannot be read stays 0 and is shown as unknown.
    m_info.GroupTypeText = groups::DescribeGroupType(m_info.GroupType, isDomain);
}

// Needs xio_ctrlAllGroups already filled by EnumAllGroups for the same domain and computer, since
// its entries are turned into paths here.
void cGroups::EnumBelongGroups(ui::ListBox& xio_ctrlAllGroups, ui::ListBox& xio_ctrlBelongGroups,
                               const QString& xi_strDomainName, const QString& xi_strComputerName,
                               const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                               bool xi_blnIsDomain) {
    xio_ctrlBelongGroups.Clear();
    if (xio_ctrlAllGroups.ListCount() == 0) return;
    const bool ldap = modMain::IsLdapPath(xi_strDomainName);
    const QString base = xi_blnIsDomain ? xi_strDomainName
                                        : xi_strDomainName + QLatin1Char('/') + xi_strComputerName;
    const QString userPath = ldap ? xi_strAdsiUserName : base + QLatin1Char('/') + xi_strUserName;
    for (int i = 0; i < xio_ctrlAllGroups.ListCount(); ++i) {
        const QString entry = xio_ctrlAllGroups.List(i);
        const QString groupPath = ldap ? entry
                                       : base + QLatin1Char('/') +
                                             groups::StripGlobalGroupMark(entry) +
                                             QStringLiteral(",group");
        try {
            directory::IADsGroup group(directory::ADsGetObject(groupPath));
            if (group.IsMember(userPath)) xio_ctrlBelongGroups.AddItem(group->Name());
        } catch (const DirError& e) {
            // One group that cannot be asked does not hide the others.
            groups::showError(e);
        }
    }
}

// Knows only the rows listByQuery stored; the other listings add none.
QString cGroups::lookup(const QString& fullPath, core::LdapLookupTable::Column column) const {
    return m_table.lookUp(fullPath, column);
}

QString cGroups::GetSamAccountName(const QString& xi_strFullPath) const {
    return lookup(xi_strFullPath, core::LdapLookupTable::SamAccountName);
}

QString cGroups::GetCommonName(const QString& xi_strFullPath) const {
    return lookup(xi_strFullPath, core::LdapLookupTable::CommonName);
}

QString cGroups::GetDescription(const QString& xi_strFullPath) const {
    return lookup(xi_strFullPath, core::LdapLookupTable::Description);
}

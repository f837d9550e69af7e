#pragma once
// The group operations: lists the groups of a domain or a computer, reads one group and its
// members, finds the groups a user belongs to, creates and deletes groups and adds users to
// them. Each window that works on groups owns its own instance; every operation binds what it
// needs for the call and reports its own failures in a message box.
#include <QString>
#include <cstdint>

#include "core/HandOver.h"
#include "core/LdapLookupTable.h"
#include "directory/Variant.h"
#include "groups/tGroupInfo.h"
#include "ui/ListBox.h"

class cGroups {
  public:
    // Every operation acts on the choice its window was handed, never on the main window's.
    explicit cGroups(core::Snapshot xi_typSnapshot = {}) : m_snapshot(std::move(xi_typSnapshot)) {}

    // Clears the list and fills it with one entry per group: ADsPaths for LDAP domains,
    // names for WinNT, global groups of a WinNT domain written "[-" + name + "-]".
    void EnumAllGroups(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                       const QString& xi_strComputerName, bool xi_blnIsDomain);

    // Reads one group into the record and its member names into the list. xi_strGroupName is
    // the account name; xi_strAdsiGroupName (the list entry) is not read.
    void GroupInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                   const QString& xi_strGroupName, const QString& xi_strAdsiGroupName,
                   bool xi_blnIsDomain, ui::ListBox& xio_ctrlListBoxMembers);

    // Clears xio_ctrlBelongGroups and fills it with the names of the groups of
    // xio_ctrlAllGroups that the user belongs to, in the order of that list.
    void EnumBelongGroups(ui::ListBox& xio_ctrlAllGroups, ui::ListBox& xio_ctrlBelongGroups,
                          const QString& xi_strDomainName, const QString& xi_strComputerName,
                          const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                          bool xi_blnIsDomain);

    // The changing operations show their own failure and return false; true on success.
    bool AddGroup(const QString& xi_strGroupName, const QString& xi_strAdsiGroupName,
                  const QString& xi_strGroupDesc, const QString& xi_strDomainName,
                  const QString& xi_strComputerName, bool xi_blnIsDomain, bool xi_blnIsLocal);
    bool DelGroup(const QString& xi_strGroupName, const QString& xi_strAdsiGroupName,
                  const QString& xi_strDomainName, const QString& xi_strComputerName,
                  bool xi_blnIsDomain);
    bool AddUserToGroup(const QString& xi_strGroupName, const QString& xi_strAdsiGroupName,
                        const QString& xi_strUserName, const QString& xi_strDomainName,
                        const QString& xi_strComputerName, bool xi_blnIsDomain);

    // Turn an ADsPath listed by the last query-based EnumAllGroups back into the group's
    // account name, common name or description. A text without "LDAP://" comes back as it is.
    QString GetSamAccountName(const QString& xi_strFullPath) const;
    QString GetCommonName(const QString& xi_strFullPath) const;
    QString GetDescription(const QString& xi_strFullPath) const;

    // The record of the last GroupInfo.
    const directory::Variant& MemberOf() const { return m_info.MemberOf; }
    const QString& GroupGUID() const { return m_info.GroupGUID; }
    const QString& AccountName() const { return m_info.AccountName; }
    const QString& Description() const { return m_info.Description; }
    const QString& GroupTypeText() const { return m_info.GroupTypeText; }
    const QString& ADsPath() const { return m_info.ADsPath; }
    const QString& ADsClass() const { return m_info.ADsClass; }
    int32_t GroupType() const { return m_info.GroupType; }

  private:
    void ClearGroupInfo();
    void listByQuery(ui::ListBox& list, const QString& domain);
    void readCommonFields(const directory::ObjectPtr& group, bool isDomain);
    QString lookup(const QString& fullPath, core::LdapLookupTable::Column column) const;

    core::Snapshot m_snapshot;
    tGroupInfo m_info;
    core::LdapLookupTable m_table;
};

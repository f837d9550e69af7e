#pragma once
// The share operations: lists the file shares of one computer, reads one share into the share
// record, and creates, changes and deletes shares. Everything goes through the computer's
// WinNT file service, also for computers of an LDAP domain. Each operation binds what it
// needs for the call and reports its own failures in a message box.
#include <QString>
#include <cstdint>

#include "directory/IADs.h"
#include "shares/ShareControls.h"
#include "shares/tShareInfo.h"
#include "ui/ListBox.h"

class cShares {
  public:
    // Clears the list and fills it with the share names, in the directory's order.
    bool EnumShares(const QString& xi_strDomainName, const QString& xi_strComputerName,
                    ui::ListBox& xi_ctrlList);
    // Reads one share into the record. A path or description the running account may not
    // read shows as "Access Denied" and disables its control in xio_frmShares (may be null).
    bool ShareInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                   const QString& xi_strShareName, shares::ShareControls* xio_frmShares);
    // Create the share the record describes, change its description and maximum, delete it.
    bool AddShare(const QString& xi_strDomainName, const QString& xi_strComputerName);
    bool UpdateShare(const QString& xi_strDomainName, const QString& xi_strComputerName);
    // xi_strCurrUserCount is the current-user count as the window shows it; when users are
    // connected, the administrator is asked first.
    bool DeleteShare(const QString& xi_strDomainName, const QString& xi_strComputerName,
                     const QString& xi_strShareName, const QString& xi_strCurrUserCount);

    // The share record.
    const QString& ShareName() const { return m_info.ShareName; }
    const QString& FilePath() const { return m_info.FilePath; }
    const QString& ShareDesc() const { return m_info.ShareDesc; }
    const QString& ADsPath() const { return m_info.ADsPath; }
    const QString& ADsClass() const { return m_info.ADsClass; }
    const QString& HostComputer() const { return m_info.HostComputer; }
    int32_t CurrentUserCount() const { return m_info.CurrentUserCount; }
    int32_t MaxUserCount() const { return m_info.MaxUserCount; }
    void ShareName(const QString& value) { m_info.ShareName = value; }
    void FilePath(const QString& value) { m_info.FilePath = value; }
    void ShareDesc(const QString& value) { m_info.ShareDesc = value; }
    void ADsPath(const QString& value) { m_info.ADsPath = value; }
    void ADsClass(const QString& value) { m_info.ADsClass = value; }
    void HostComputer(const QString& value) { m_info.HostComputer = value; }
    void CurrentUserCount(int32_t value) { m_info.CurrentUserCount = value; }
    void MaxUserCount(int32_t value) { m_info.MaxUserCount = value; }

  private:
    void ClearShareInfo();
    // The computer's file-service container, or nullptr when it cannot be had.
    directory::ObjectPtr GetFileService(const QString& domain, const QString& computer);

    tShareInfo m_info;
};

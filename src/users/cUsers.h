#pragma once
// The user-account operations class: lists the users of a domain or computer, reads one
// user's record, decodes its account flags and primary group, and changes, creates, renames
// and deletes accounts, reporting its own refusals and failures in message boxes.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/HandOver.h"
#include "core/LdapLookupTable.h"
#include "directory/TypedViews.h"
#include "directory/Variant.h"
#include "ui/ListBox.h"
#include "users/tUserInfo.h"

class cUsers : public tUserInfo {
  public:
    // Every operation acts on the choice its window was handed, never on the main window's.
    explicit cUsers(core::Snapshot xi_typSnapshot = {}) : m_snapshot(std::move(xi_typSnapshot)) {}

    // Reading. EnumUsers and the bind of UserInfo hand their failures (directory::DirError)
    // to the caller.
    void EnumUsers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                   const QString& xi_strComputerName, bool xi_blnIsDomain);
    void UserInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                  const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                  bool xi_blnIsDomain);
    QString GetSamAccountName(const QString& xi_strFullPath) const;
    QString GetCommonName(const QString& xi_strFullPath) const;
    QString GetDescription(const QString& xi_strFullPath) const;

    // The flag texts of the last user read, in table order; empty for none.
    QStringList UserFlags() const { return m_userFlagTexts; }
    QString PrimaryGroupIdText() const;

    // Changing. Each returns true when the change went through and reports its own failure.
    bool ChangeDesc(const QString& xi_strDomainName, const QString& xi_strComputerName,
                    const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                    const QString& xi_strUserDesc, bool xi_blnIsDomain);
    bool ChangeFullName(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                        const QString& xi_strUserFullName, bool xi_blnIsDomain);
    bool SetAcctEnabled(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                        bool xi_blnIsAcctEnabled, bool xi_blnIsDomain);
    bool UnlockAccount(const QString& xi_strDomainName, const QString& xi_strComputerName,
                       const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                       bool xi_blnIsDomain);
    bool SetPassword(const QString& xi_strDomainName, const QString& xi_strComputerName,
                     const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                     const QString& xi_strNewPassword, bool xi_blnIsDomain);
    bool ChangePassword(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                        const QString& xi_strOldPassword, const QString& xi_strNewPassword,
                        bool xi_blnIsDomain);
    // Binding the user and reading its account-control value come before the failure-tolerant
    // run: a failure there reaches the caller as a directory::DirError.
    bool PasswordNeverExpires(bool xi_blnNeverExpires, const QString& xi_strDomainName,
                              const QString& xi_strComputerName, const QString& xi_strUserName,
                              const QString& xi_strAdsiUserName, bool xi_blnIsDomain);
    // True gives the account an expiry date xi_lngNumDays ahead; false removes the expiry.
    bool UserExpiresDate(const QString& xi_strDomainName, const QString& xi_strComputerName,
                         const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                         bool xi_blnNeverExpires, int32_t xi_lngNumDays, bool xi_blnIsDomain);
    // xi_blnMustChange is the desired state of the cannot-change-password bit.
    bool CantChangePwd(const QString& xi_strDomainName, const QString& xi_strComputerName,
                       const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                       bool xi_blnMustChange, bool xi_blnIsDomain);
    bool MustChangePwd(const QString& xi_strDomainName, const QString& xi_strComputerName,
                       const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                       bool xi_blnMustChange, bool xi_blnIsDomain);
    bool DeleteUser(const QString& xi_strDomainName, const QString& xi_strComputerName,
                    const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                    bool xi_blnIsDomain);
    bool CreateUser(const QString& xi_strDomainName, const QString& xi_strComputerName,
                    const QString& xi_strNewUserName, const QString& xi_strAdsiUserName,
                    const QString& xi_strNewUserFullName, const QString& xi_strNewUserDesc,
                    const QString& xi_strPassword, bool xi_blnIsDomain);
    bool RenameUser(const QString& xi_strDomainName, const QString& xi_strComputerName,
                    const QString& xi_strAdsiOldName, const QString& xi_strOldUserName,
                    const QString& xi_strNewUserName, const QString& xi_strUserDesc,
                    const QString& xi_strUserFullName, bool xi_blnIsDomain);

  private:
    void ClearUserInfo();
    int32_t DescribeUserFlags(int32_t value);
    directory::ObjectPtr GetUserObject(const QString& xi_strDomainName,
                                       const QString& xi_strComputerName,
                                       const QString& xi_strUserName,
                                       const QString& xi_strAdsiUserName, bool xi_blnIsDomain);
    // Binds the account, makes one change on it and, when asked, saves it, in one
    // failure-tolerant run.
    bool ChangeOneThing(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                        bool xi_blnIsDomain,
                        const std::function<void(const directory::IADsUser&)>& change, bool save);

    core::Snapshot m_snapshot;
    core::LdapLookupTable m_ldapUserTable;
    QStringList m_userFlagTexts;
};

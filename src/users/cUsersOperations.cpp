// The changing side of cUsers: every operation binds its account, runs its steps in one
// failure-tolerant run and reports the last failure itself.
#include <QDate>
#include <QDateTime>
#include <QLocale>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "ui/Services.h"
#include "users/LdapNames.h"
#include "users/UserContainers.h"
#include "users/UserFlagDecoding.h"
#include "users/cUsers.h"

using directory::IADsUser;
using directory::ObjectPtr;
using directory::Tolerant;
using directory::Variant;
using usercontainers::bound;

namespace {

const QString kCantAndMustChange = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Must change password' at the same "
    "time with the WinNT provider'");
const QString kCantChangeAndNeverExpires = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Password never expires' at the same "
    "time with the WinNT provider'");

// The end of a failure-tolerant run: true when every step went through, otherwise the last
// failure is shown.
bool finish(const Tolerant& run) {
    if (!run.failed()) return true;
    ui::msgBox(QStringLiteral("Error: ") + run.lastError()->description());
    return false;
}

IADsUser userView(const ObjectPtr& user) {
    bound(user);
    return IADsUser(user);
}

// The WinNT user object of an account, for the operations that always work on that view.
ObjectPtr winNtUser(const QString& domainPath, const QString& computerName, const QString& userName,
                    bool isDomain) {
    const ObjectPtr container =
        usercontainers::winNtAccountContainer(domainPath, computerName, isDomain);
    return bound(container).GetObject(QStringLiteral("user"), userName);
}

// Today plus the days, at the start of that day: the calendar date only.
Variant expiryDateAfter(int32_t days) {
    const QDate date = QDate::currentDate().addDays(days);
    return Variant::fromDateTime(QDateTime(date, QTime(0, 0)));
}

}  // namespace

ObjectPtr cUsers::GetUserObject(const QString& xi_strDomainName, const QString& xi_strComputerName,
                                const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                                bool xi_blnIsDomain) {
    if (modMain::IsLdapPath(xi_strDomainName)) return directory::ADsGetObject(xi_strAdsiUserName);
    const ObjectPtr container =
        modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain);
    bound(container).SetFilter({QStringLiteral("User")});
    return container->GetObject(QStringLiteral("user"), xi_strUserName);
}

bool cUsers::ChangeDesc(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                        const QString& xi_strUserDesc, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { userView(user).setDescription(xi_strUserDesc); });
    run.run([&] { bound(user).SetInfo(); });
    return finish(run);
}

bool cUsers::ChangeFullName(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            const QString& xi_strUserFullName, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { userView(user).setFullName(xi_strUserFullName); });
    run.run([&] { bound(user).SetInfo(); });
    return finish(run);
}

bool cUsers::SetAcctEnabled(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            bool xi_blnIsAcctEnabled, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { userView(user).setAccountDisabled(!xi_blnIsAcctEnabled); });
    run.run([&] { bound(user).SetInfo(); });
    return finish(run);
}

bool cUsers::UnlockAccount(const QString& xi_strDomainName, const QString& xi_strComputerName,
                           const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                           bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { userView(user).setIsAccountLocked(false); });
    run.run([&] { bound(user).SetInfo(); });
    return finish(run);
}

bool cUsers::SetPassword(const QString& xi_strDomainName, const QString& xi_strComputerName,
                         const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                         const QString& xi_strNewPassword, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { userView(user).SetPassword(xi_strNewPassword); });
    return finish(run);
}

bool cUsers::ChangePassword(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            const QString& xi_strOldPassword, const QString& xi_strNewPassword,
                            bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { userView(user).ChangePassword(xi_strOldPassword, xi_strNewPassword); });
    return finish(run);
}

bool cUsers::PasswordNeverExpires(bool xi_blnNeverExpires, const QString& xi_strDomainName,
                                  const QString& xi_strComputerName, const QString& xi_strUserName,
                                  const QString& xi_strAdsiUserName, bool xi_blnIsDomain) {
    // Binding and reading come before the run: their failures reach the caller.
    const ObjectPtr user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                                         xi_strAdsiUserName, xi_blnIsDomain);
    const QString property = modMain::IsWin2000() && modMain::IsLdapPath(xi_strDomainName)
                                 ? QStringLiteral("userAccountControl")
                                 : QStringLiteral("UserFlags");
    const int32_t flags = bound(user).Get(property).toInt32();
    const int32_t updated = xi_blnNeverExpires ? flags | userflags::kDontExpirePassword
                                               : flags & ~userflags::kDontExpirePassword;
    Tolerant run;
    run.run([&] { user->Put(property, Variant(updated)); });
    run.run([&] { user->SetInfo(); });
    return finish(run);
}

bool cUsers::UserExpiresDate(const QString& xi_strDomainName, const QString& xi_strComputerName,
                             const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                             bool xi_blnNeverExpires, int32_t xi_lngNumDays, bool xi_blnIsDomain) {
    const bool isLdap = modMain::IsLdapPath(xi_strDomainName);
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    if (xi_blnNeverExpires) {
        run.run([&] { userView(user).setAccountExpirationDate(expiryDateAfter(xi_lngNumDays)); });
    } else {
        if (isLdap)
            run.run(
                [&] { bound(user).Put(QStringLiteral("AccountExpires"), Variant(int16_t(-1))); });
        run.run([&] { userView(user).setAccountExpirationDate(Variant::date(-1.0)); });
    }
    run.run([&] { bound(user).SetInfo(); });
    run.run([&] { bound(user).GetInfo(); });
    return finish(run);
}

bool cUsers::CantChangePwd(const QString& xi_strDomainName, const QString& xi_strComputerName,
                           const QString& xi_strUserName, const QString& /*xi_strAdsiUserName*/,
                           bool xi_blnMustChange, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    bool passwordExpired = false;
    run.run([&] {
        user = winNtUser(xi_strDomainName, xi_strComputerName, xi_strUserName, xi_blnIsDomain);
    });
    run.run([&] { passwordExpired = bound(user).Get(QStringLiteral("PasswordExpired")).toBool(); });
    run.reset();
    if (passwordExpired) {
        ui::msgBox(kCantAndMustChange);
        return false;
    }
    int32_t flags = 0;
    // Writing a value that could not be read would wipe every other bit of the account.
    if (run.run([&] { flags = bound(user).Get(QStringLiteral("UserFlags")).toInt32(); })) {
        const int32_t updated = xi_blnMustChange ? flags | userflags::kPasswordCantChange
                                                 : flags & ~userflags::kPasswordCantChange;
        run.run([&] { user->Put(QStringLiteral("UserFlags"), Variant(updated)); });
        run.run([&] { user->SetInfo(); });
    }
    return finish(run);
}

bool cUsers::MustChangePwd(const QString& xi_strDomainName, const QString& xi_strComputerName,
                           const QString& xi_strUserName, const QString& /*xi_strAdsiUserName*/,
                           bool xi_blnMustChange, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr user;
    int32_t flags = 0;
    run.run([&] {
        user = winNtUser(xi_strDomainName, xi_strComputerName, xi_strUserName, xi_blnIsDomain);
    });
    // Without the account-control value the conflicts below cannot be ruled out.
    const bool flagsRead =
        run.run([&] { flags = bound(user).Get(QStringLiteral("UserFlags")).toInt32(); });
    if (flags & userflags::kPasswordCantChange) {
        ui::msgBox(kCantAndMustChange);
        return false;
    }
    if (flags & userflags::kDontExpirePassword) {
        ui::msgBox(kCantChangeAndNeverExpires);
        return false;
    }
    if (flagsRead) {
        run.run([&] {
            user->Put(QStringLiteral("PasswordExpired"),
                      Variant(int32_t(xi_blnMustChange ? 1 : 0)));
        });
        run.run([&] { user->SetInfo(); });
    }
    return finish(run);
}

bool cUsers::DeleteUser(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& /*xi_strAdsiUserName*/,
                        bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr container;
    run.run([&] {
        container = usercontainers::winNtAccountContainer(xi_strDomainName, xi_strComputerName,
                                                          xi_blnIsDomain);
    });
    run.run([&] { bound(container).Delete(QStringLiteral("user"), xi_strUserName); });
    if (!run.failed()) return true;
    ui::msgBox(QStringLiteral("Failed to delete user, ") + xi_strUserName + QStringLiteral("\r\n") +
               run.lastError()->description());
    return false;
}

bool cUsers::CreateUser(const QString& xi_strDomainName, const QString& /*xi_strComputerName*/,
                        const QString& xi_strNewUserName, const QString& xi_strAdsiUserName,
                        const QString& xi_strNewUserFullName, const QString& xi_strNewUserDesc,
                        const QString& xi_strPassword, bool /*xi_blnIsDomain*/) {
    const QString name =
        modMain::IsLdapPath(xi_strDomainName) ? xi_strAdsiUserName : xi_strNewUserName;
    Tolerant run;
    ObjectPtr domain;
    ObjectPtr user;
    run.run([&] { domain = usercontainers::mainNtDomain(); });
    run.run([&] { user = bound(domain).Create(QStringLiteral("user"), name); });
    run.run([&] { userView(user).setFullName(xi_strNewUserFullName); });
    run.run([&] { userView(user).setDescription(xi_strNewUserDesc); });
    const bool created = run.run([&] { bound(user).SetInfo(); });
    const bool passwordSet = run.run([&] { userView(user).SetPassword(xi_strPassword); });
    if (created && !passwordSet) {
        // An account the password was refused for would be open with no password at all.
        Tolerant rollback;
        rollback.run([&] { domain->Delete(QStringLiteral("user"), name); });
    }
    return finish(run);
}

bool cUsers::RenameUser(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strAdsiOldName, const QString& xi_strOldUserName,
                        const QString& xi_strNewUserName, const QString& xi_strUserDesc,
                        const QString& xi_strUserFullName, bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr container;
    ObjectPtr moved;
    if (modMain::IsLdapPath(xi_strDomainName)) {
        run.run([&] { container = directory::ADsGetObject(xi_strDomainName); });
        const QString newName = QStringLiteral("CN=") +
                                ldapnames::escapeRdnValue(xi_strNewUserName) +
                                QStringLiteral(",CN=Users");
        run.run([&] { moved = bound(container).MoveHere(xi_strAdsiOldName, newName); });
    } else {
        const QString source =
            xi_blnIsDomain ? xi_strDomainName + u'/' + xi_strOldUserName + QStringLiteral(",user")
                           : xi_strDomainName + u'/' + xi_strComputerName + u'/' +
                                 xi_strOldUserName + QStringLiteral(",user");
        run.run([&] {
            container = modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain);
        });
        run.run([&] { moved = bound(container).MoveHere(source, xi_strNewUserName); });
    }
    run.run([&] { userView(moved).setFullName(xi_strUserFullName); });
    run.run([&] { userView(moved).setDescription(xi_strUserDesc); });
    run.run([&] { bound(moved).SetInfo(); });
    return finish(run);
}

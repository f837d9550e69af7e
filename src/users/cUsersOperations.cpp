// The changing side of cUsers for one existing account: every operation binds the account,
// runs its steps in one failure-tolerant run and reports the last failure itself.
#include <QDate>
#include <QDateTime>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DateZone.h"
#include "directory/DirError.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "ui/Services.h"
#include "users/UserContainers.h"
#include "users/UserFlagDecoding.h"
#include "users/UserSteps.h"
#include "users/cUsers.h"

using directory::IADsUser;
using directory::ObjectPtr;
using directory::Tolerant;
using directory::Variant;
using users::bound;
using users::finish;
using users::userView;

namespace {

// Shared by CantChangePwd and MustChangePwd, which meet the same conflict from opposite sides:
// each refuses when the other's setting is already on the account.
const QString kCantAndMustChange = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Must change password' at the same "
    "time with the WinNT provider'");
const QString kCantChangeAndNeverExpires = QStringLiteral(
    "You cannot set the 'Can't change password' and the 'Password never expires' at the same "
    "time with the WinNT provider'");

// Today plus the days, at the start of that day: the calendar date only.
Variant expiryDateAfter(int32_t days) {
    const QDate date = directory::todayInDateZone().addDays(days);
    return Variant::fromDateTime(directory::atDateZone(date, QTime(0, 0)));
}

}  // namespace

// Binds the existing account by one of two routes. An LDAP domain path uses only
// xi_strAdsiUserName, which must then be the full path of the account; any other path looks
// xi_strUserName up in the domain's or computer's container. Failures are thrown, so callers
// decide whether the call belongs inside a tolerant run.
ObjectPtr cUsers::GetUserObject(const QString& xi_strDomainName, const QString& xi_strComputerName,
                                const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                                bool xi_blnIsDomain) {
    if (modMain::IsLdapPath(xi_strDomainName)) return directory::ADsGetObject(xi_strAdsiUserName);
    const ObjectPtr container =
        modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain);
    // An empty container fails here, which is why the next line can use the pointer directly.
    bound(container).SetFilter({QStringLiteral("User")});
    return container->GetObject(QStringLiteral("user"), xi_strUserName);
}

// The shared frame of the simple operations: bind, change, then optionally save. The steps are
// separate, so a failed one doesn't stop the next; after a failed bind the pointer stays empty and
// the later steps fail on it too. The message therefore shows the last failure, not necessarily
// the first. The change is called before this method returns, so callers' lambdas may capture
// their parameters by reference.
bool cUsers::ChangeOneThing(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            bool xi_blnIsDomain, const std::function<void(const IADsUser&)>& change,
                            bool save) {
    Tolerant run;
    ObjectPtr user;
    run.run([&] {
        user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                             xi_strAdsiUserName, xi_blnIsDomain);
    });
    run.run([&] { change(userView(user)); });
    // Property changes sit in the object's local cache until SetInfo writes them to the directory.
    // This runs even after a failed change, but the recorded failure still makes the result false.
    if (save) run.run([&] { bound(user).SetInfo(); });
    return finish(run);
}

bool cUsers::ChangeDesc(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                        const QString& xi_strUserDesc, bool xi_blnIsDomain) {
    return ChangeOneThing(
        xi_strDomainName, xi_strComputerName, xi_strUserName, xi_strAdsiUserName, xi_blnIsDomain,
        [&](const IADsUser& user) { user.setDescription(xi_strUserDesc); }, true);
}

bool cUsers::ChangeFullName(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            const QString& xi_strUserFullName, bool xi_blnIsDomain) {
    return ChangeOneThing(
        xi_strDomainName, xi_strComputerName, xi_strUserName, xi_strAdsiUserName, xi_blnIsDomain,
        [&](const IADsUser& user) { user.setFullName(xi_strUserFullName); }, true);
}

bool cUsers::SetAcctEnabled(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            bool xi_blnIsAcctEnabled, bool xi_blnIsDomain) {
    // The directory property states the opposite of the parameter, hence the negation: enabling an
    // account writes false to its disabled state.
    return ChangeOneThing(
        xi_strDomainName, xi_strComputerName, xi_strUserName, xi_strAdsiUserName, xi_blnIsDomain,
        [&](const IADsUser& user) { user.setAccountDisabled(!xi_blnIsAcctEnabled); }, true);
}

bool cUsers::UnlockAccount(const QString& xi_strDomainName, const QString& xi_strComputerName,
                           const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                           bool xi_blnIsDomain) {
    // Only false is ever written, so this operation can release a lock but not set one.
    return ChangeOneThing(
        xi_strDomainName, xi_strComputerName, xi_strUserName, xi_strAdsiUserName, xi_blnIsDomain,
        [](const IADsUser& user) { user.setIsAccountLocked(false); }, true);
}

// A password takes effect at once: there is nothing to save afterwards.
bool cUsers::SetPassword(const QString& xi_strDomainName, const QString& xi_strComputerName,
                         const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                         const QString& xi_strNewPassword, bool xi_blnIsDomain) {
    return ChangeOneThing(
        xi_strDomainName, xi_strComputerName, xi_strUserName, xi_strAdsiUserName, xi_blnIsDomain,
        [&](const IADsUser& user) { user.SetPassword(xi_strNewPassword); }, false);
}

bool cUsers::ChangePassword(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strUserName, const QString& xi_strAdsiUserName,
                            const QString& xi_strOldPassword, const QString& xi_strNewPassword,
                            bool xi_blnIsDomain) {
    // Unlike SetPassword, this needs the current password as well. It too is a direct call on the
    // account and not a cached property, so no save follows.
    return ChangeOneThing(
        xi_strDomainName, xi_strComputerName, xi_strUserName, xi_strAdsiUserName, xi_blnIsDomain,
        [&](const IADsUser& user) { user.ChangePassword(xi_strOldPassword, xi_strNewPassword); },
        false);
}

bool cUsers::PasswordNeverExpires(bool xi_blnNeverExpires, const QString& xi_strDomainName,
                                  const QString& xi_strComputerName, const QString& xi_strUserName,
                                  const QString& xi_strAdsiUserName, bool xi_blnIsDomain) {
    // Binding and reading come before the run: their failures reach the caller.
    const ObjectPtr user = GetUserObject(xi_strDomainName, xi_strComputerName, xi_strUserName,
                                         xi_strAdsiUserName, xi_blnIsDomain);
    // The account-control value goes by a different name depending on the provider. Both
    // conditions must hold for the LDAP name; otherwise UserFlags is read, and the write below has
    // to use the same name.
    const QString property = modMain::IsWin2000() && modMain::IsLdapPath(xi_strDomainName)
                                 ? QStringLiteral("userAccountControl")
                                 : QStringLiteral("UserFlags");
    // This also proves the pointer is bound, so the steps of the run below use it without another
    // check.
    const int32_t flags = bound(user).Get(property).toInt32();
    // Only the one bit is set or cleared and the others are carried over from the value just read.
    // Setting a bit that is already set, or clearing one that is not, writes the same value back.
    const int32_t updated = xi_blnNeverExpires ? flags | users::kDontExpirePassword
                                               : flags & ~users::kDontExpirePassword;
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
        // The expiry is counted from today and not from any expiry date the account already has.
        run.run([&] { userView(user).setAccountExpirationDate(expiryDateAfter(xi_lngNumDays)); });
    } else {
        // Removing the expiry takes an extra write of AccountExpires under LDAP, ahead of the date
        // property that both providers get. Both go into the cache and are saved by the single
        // SetInfo below.
        if (isLdap)
            run.run(
                [&] { bound(user).Put(QStringLiteral("AccountExpires"), Variant(int16_t(-1))); });
        run.run([&] { userView(user).setAccountExpirationDate(Variant::date(-1.0)); });
    }
    run.run([&] { bound(user).SetInfo(); });
    // Reloads the cache with what the directory now holds. It must follow the save, because
    // GetInfo would overwrite changes that are still pending.
    run.run([&] { bound(user).GetInfo(); });
    return finish(run);
}

bool cUsers::CantChangePwd(const QString& xi_strDomainName, const QString& xi_strComputerName,
                           const QString& xi_strUserName, const QString& /*xi_strAdsiUserName*/,
                           bool xi_blnMustChange, bool xi_blnIsDomain) {
    // Binds through winNtUser even for an LDAP domain path, unlike the operations built on
    // GetUserObject, because PasswordExpired and UserFlags are read here under their WinNT names.
    // That is also why the ADSI name goes unused.
    Tolerant run;
    ObjectPtr user;
    bool passwordExpired = false;
    run.run([&] {
        user = users::winNtUser(m_snapshot.NtDomain, xi_strDomainName, xi_strComputerName,
                                xi_strUserName, xi_blnIsDomain);
    });
    run.run([&] { passwordExpired = bound(user).Get(QStringLiteral("PasswordExpired")).toBool(); });
    // An unreadable PasswordExpired counts as not expired, so its failure is dropped here and does
    // not spoil the result. A failed bind is not lost by this: the pointer is still empty, so
    // reading UserFlags below fails again and is reported.
    run.reset();
    if (passwordExpired) {
        ui::msgBox(kCantAndMustChange);
        return false;
    }
    int32_t flags = 0;
    // Writing a value that could not be read would wipe every other bit of the account.
    if (run.run([&] { flags = bound(user).Get(QStringLiteral("UserFlags")).toInt32(); })) {
        const int32_t updated = xi_blnMustChange ? flags | users::kPasswordCantChange
                                                 : flags & ~users::kPasswordCantChange;
        // Reached only after UserFlags was read through the same pointer, so it is known to be
        // bound.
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
    // winNtUser can also give an empty pointer without failing; the bound check in the next step
    // turns that into a failure to report.
    run.run([&] {
        user = users::winNtUser(m_snapshot.NtDomain, xi_strDomainName, xi_strComputerName,
                                xi_strUserName, xi_blnIsDomain);
    });
    // Without the account-control value the conflicts below cannot be ruled out.
    const bool flagsRead =
        run.run([&] { flags = bound(user).Get(QStringLiteral("UserFlags")).toInt32(); });
    // After a failed read the flags are still 0, so neither conflict test matches and control
    // falls through to finish, which reports the read failure. A match means the read succeeded,
    // so returning early here hides no failure.
    if (flags & users::kPasswordCantChange) {
        ui::msgBox(kCantAndMustChange);
        return false;
    }
    if (flags & users::kDontExpirePassword) {
        ui::msgBox(kCantChangeAndNeverExpires);
        return false;
    }
    if (flagsRead) {
        // The state is written as a number, 1 to demand a new password at the next logon and 0 to
        // withdraw that demand.
        run.run([&] {
            user->Put(QStringLiteral("PasswordExpired"),
                      Variant(int32_t(xi_blnMustChange ? 1 : 0)));
        });
        run.run([&] { user->SetInfo(); });
    }
    return finish(run);
}

// Creating, renaming and deleting accounts, each in one failure-tolerant run that reports its
// own last failure.
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/DnEscape.h"
#include "directory/Tolerant.h"
#include "ui/Services.h"
#include "users/UserContainers.h"
#include "users/UserSteps.h"
#include "users/cUsers.h"

using directory::ObjectPtr;
using directory::Tolerant;
using users::bound;
using users::finish;
using users::userView;

bool cUsers::DeleteUser(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strUserName, const QString& /*xi_strAdsiUserName*/,
                        bool xi_blnIsDomain) {
    Tolerant run;
    ObjectPtr container;
    run.run([&] {
        container = users::winNtAccountContainer(m_snapshot.NtDomain, xi_strDomainName,
                                                 xi_strComputerName, xi_blnIsDomain);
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
    run.run([&] { domain = m_snapshot.NtDomain; });
    run.run([&] { user = bound(domain).Create(QStringLiteral("user"), name); });
    run.run([&] { userView(user).setFullName(xi_strNewUserFullName); });
    run.run([&] { userView(user).setDescription(xi_strNewUserDesc); });
    // A directory that takes the password before the account exists saves both at once, so
    // no moment ever sees the account without it; one that does not gets it after the save.
    const bool passwordFirst =
        user && Tolerant().run([&] { userView(user).SetPassword(xi_strPassword); });
    const bool created = run.run([&] { bound(user).SetInfo(); });
    if (!passwordFirst) run.run([&] { userView(user).SetPassword(xi_strPassword); });
    if (created && run.failed()) {
        // Nothing half-made stays behind: an account saved without its password would be
        // open with none, and one without a value it was given is not what was asked for.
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
                                directory::escapeRdnValue(xi_strNewUserName) +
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

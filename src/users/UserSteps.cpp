/*
 * Checks that an account is bound before giving its typed view, and turns a finished run into one
 * result with at most one message.
 */
#include "users/UserSteps.h"

#include "ui/Services.h"
#include "users/UserContainers.h"

namespace users {

directory::IADsUser userView(const directory::ObjectPtr& user) {
    users::bound(user);
    return directory::IADsUser(user);
}

bool finish(const directory::Tolerant& run) {
    if (!run.failed()) return true;
    ui::msgBox(QStringLiteral("Error: ") + run.lastError()->description());
    return false;
}

}  // namespace users

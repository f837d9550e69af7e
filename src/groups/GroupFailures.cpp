/*
 * Words a caught DirError for the user; a DirError raised while looking up the number's text is
 * absorbed in favour of the description.
 */
#include "groups/GroupFailures.h"

#include "core/modAPI_Error.h"
#include "ui/Services.h"

namespace groups {

void showError(const directory::DirError& e) {
    ui::msgBox(QStringLiteral("Error: ") + e.description());
}

QString errorText(const directory::DirError& e) {
    try {
        return modAPI_Error::ApiErrorText(e.number());
    } catch (const directory::DirError&) {
        return e.description();
    }
}

}  // namespace groups

#pragma once
// How the group operations report a failure to the administrator.
#include <QString>

#include "directory/DirError.h"

namespace groups {

// "Error: " and the failure's description, in a message box.
void showError(const directory::DirError& e);

// The readable text of the failure's number; when the error-text component itself fails, the
// directory's own description still tells what went wrong.
QString errorText(const directory::DirError& e);

}  // namespace groups

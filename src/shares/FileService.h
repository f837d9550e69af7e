#pragma once
// Where the shares of a computer live: its WinNT file service "lanmanserver", and how the
// share operations word a failure.
#include <QString>

#include "directory/DirError.h"
#include "directory/IADs.h"

namespace shares {

// The WinNT path of the computer's file service. An LDAP domain and computer are named by
// their short names, which means binding both; a failed bind reaches the caller.
QString fileServicePath(const QString& domain, const QString& computer);
// The file service bound as a container; failures reach the caller.
directory::ObjectPtr bindFileService(const QString& domain, const QString& computer);

// The readable text of the failure's number; when the error-text component itself fails,
// the directory's own description still tells what went wrong.
QString errorText(const directory::DirError& e);

}  // namespace shares

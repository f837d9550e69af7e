#pragma once
// Turns what libldap and the server answer into the directory's error numbers, with a
// description a user can act on and the server's own words after it.
#include <QString>

#include "directory/DirError.h"

namespace platform::ldap {

// code is a libldap result code; diagnostic the server's or the library's message.
directory::DirError ldapError(int code, const QString& diagnostic, const QString& server);

}  // namespace platform::ldap

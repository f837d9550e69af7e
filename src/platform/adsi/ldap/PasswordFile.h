#pragma once
// Reads the password of a simple bind from a file that only its owner may read, so that the
// password never sits in the configuration, on a command line or in the environment.
#include <QByteArray>
#include <QString>

namespace platform::ldap {

// The file's first line. Throws DirError (E_ACCESSDENIED) for a file that its group or
// others can read or write, or that belongs to another user, naming the fault.
QByteArray readPasswordFile(const QString& path);

}  // namespace platform::ldap

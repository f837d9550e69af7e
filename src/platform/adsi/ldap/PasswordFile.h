#pragma once
// Reads the password of a simple bind from a file that only its owner may read, so that the
// password never sits in the configuration, on a command line or in the environment.
#include <QByteArray>
#include <QString>

namespace platform::ldap {

// The file's first line. Throws DirError (E_ACCESSDENIED), naming the fault, for anything but
// a plain file of the user's that only its owner can read and write, and for a file in a
// folder (or below one) that belongs to another user than the user or root, that others may
// write to (unless it is sticky, as /tmp is), or that is reached through a symbolic link.
QByteArray readPasswordFile(const QString& path);

}  // namespace platform::ldap

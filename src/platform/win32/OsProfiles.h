#pragma once
// The operating-system profiles that stand in for the running system's version record: a
// profile name such as "win2000" or "nt4sp6", or the five raw values
// "platform,major,minor,build,service-pack text".
#include <QString>
#include <QStringList>
#include <optional>

#include "directory/SystemServices.h"

namespace platform::win32 {

// The profile used when none is named.
extern const char* const kDefaultOsProfile;

// The record for a profile name (letter case ignored) or five raw values; nullopt for any
// other text. The record size is left 0 for the caller to check against its own.
std::optional<directory::OsVersionRecord> osProfile(const QString& text);

// The profile names, for messages.
QStringList osProfileNames();

}  // namespace platform::win32

#pragma once
// Installs this machine's platform for the program and its tools: the system services,
// the management provider and the embedded network at its default place.
#include <QString>

namespace platform {

// Without a network the program still starts; every directory call then fails and the
// windows report it. The reason goes to standard error, after who.
void installDefaultPlatform(const char* who);

}  // namespace platform

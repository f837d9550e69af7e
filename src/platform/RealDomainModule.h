#pragma once
// Serves the real domains of the configuration through the real-domain module, which the
// program loads only when the configuration names a domain: without one it never maps the
// directory and network-management libraries that serving one needs.
#include <QString>

namespace platform {

// Where the module lies: a fixed path relative to the program's own folder, as its data do.
QString realDomainModulePath();

// Reads the configuration file and, when it names domains, loads the module and serves
// them. A file with a fault, a module that is missing or refuses, serves none and writes
// one line, after who, to standard error; the embedded network stays served either way.
void installConfiguredRealDomains(const char* who);

}  // namespace platform

#pragma once
// The seam between the program and the real-domain module: the one function the module
// offers, looked up by name after the program has loaded it. The module is built from the
// same tree and resolves the platform's own functions against the program that loads it.
#include <cstddef>
#include <vector>

#include "platform/adsi/realdomain/DomainConfig.h"

namespace platform::realdomain {

// Raised whenever the function's parameters or what they point to change form, so that a
// module left over from another build refuses instead of misreading them.
inline constexpr unsigned kModuleInterface = 2;
inline constexpr char kModuleEntry[] = "dirwarden_install_real_domains";

// Serves the domains (as installRealDomains does). Returns 0, or non-zero with the reason,
// one line, written into fault (size bytes, always terminated). Never throws.
using ModuleEntry = int (*)(unsigned interface, const char* version,
                            const std::vector<DomainSettings>* domains, char* fault,
                            std::size_t size);

}  // namespace platform::realdomain

#pragma once
// A namespace's provider object ("WinNT:", "LDAP:") whose children are those of the
// provider that served the namespace before, then the real domains.
#include <vector>

#include "directory/Binding.h"

namespace platform::realdomain {

directory::ObjectPtr makeProviderObject(const QString& path,
                                        const directory::ProviderBinder& previous,
                                        std::vector<directory::ObjectPtr> domains);

}  // namespace platform::realdomain

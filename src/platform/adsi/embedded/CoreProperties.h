#pragma once
// The six members every directory object answers by name (Name, Class, ADsPath, GUID,
// Parent, Schema), read from the object itself and never written through the cache.
#include <optional>

#include "directory/IADs.h"

namespace platform::embedded {

// The core member of that name, if it is one; names match without regard to letter case.
std::optional<directory::Variant> coreProperty(const directory::IADs& object, const QString& name);
bool isCoreProperty(const QString& name);

}  // namespace platform::embedded

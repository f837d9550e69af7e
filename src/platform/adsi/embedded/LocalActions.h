#pragma once
// What the machine-local objects do: a service starts, stops, pauses and continues as a
// service control manager would let it; the file service lists its sessions and open
// resources; a print queue lists, pauses, resumes and purges its jobs.
#include <optional>

#include "directory/Variant.h"

namespace platform::embedded {

class StoredObject;

// The result of the method, or nullopt when the object has no such method.
std::optional<directory::Variant> invokeLocalMethod(StoredObject& object, const QString& method,
                                                    const directory::VariantList& args);

}  // namespace platform::embedded

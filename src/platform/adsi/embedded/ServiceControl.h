#pragma once
// The service controller of an embedded computer. A control request moves a service into
// its pending state and records where it is heading; the service reports that pending state
// to the first status read that follows and has settled by the next one, as a real service
// reports in to its controller a moment later. Requests the controller would refuse fail
// with its error numbers; every change is one transaction of the store.
#include <optional>

#include "directory/Variant.h"

namespace platform::embedded {

class StoredObject;

// Start, Stop, Pause or Continue on a service or file service; nullopt for any other method.
std::optional<directory::Variant> controlService(StoredObject& service, const QString& method);

// The answer to a read of "Status" on a service or file service, settling a pending change
// that has been reported once; nullopt for any other property or object.
std::optional<directory::Variant> serviceStatus(StoredObject& service, const QString& name);

}  // namespace platform::embedded

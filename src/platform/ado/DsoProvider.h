#pragma once
// The query provider "ADsDSOObject": runs both command forms over a directory store and
// streams one row per matching object.
#include <memory>

#include "directory/Query.h"
#include "platform/ado/SearchBackend.h"

namespace platform::ado {

std::shared_ptr<directory::QueryProvider> makeDsoProvider(std::shared_ptr<SearchBackend> backend);

}  // namespace platform::ado

#pragma once
// Values in their JSON form (docs/network-format.md): texts, numbers, Booleans, arrays for
// several values, {"date": ISO text} for a date-time, {"bytes": hex} for bytes.
#include <nlohmann/json_fwd.hpp>

#include "directory/Variant.h"

namespace platform::embedded {

// Fails with E_INVALID_DATA, saying what in the network's JSON does not fit the form.
[[noreturn]] void invalidNetworkData(const QString& what);

// The member key of o, when o is an object that has it; nullptr otherwise.
const nlohmann::json* jsonMember(const nlohmann::json& o, const char* key);

// Throws DirError (E_INVALID_DATA) for a JSON value with no automation form.
directory::Variant variantFromJson(const nlohmann::json& value);
// Throws DirError (E_ADS_CANT_CONVERT_DATATYPE) for an object value.
nlohmann::json jsonFromVariant(const directory::Variant& value);

}  // namespace platform::embedded

#pragma once
// The schema as objects: the schema container of a namespace, its classes (IADsClass with
// MandatoryProperties and OptionalProperties in schema order) and its properties
// (IADsProperty with Name and Syntax), each property bound at its class's Parent + "/" + name.
#include "directory/IADs.h"
#include "platform/adsi/SchemaTable.h"

namespace platform::embedded {

// The container path is "WinNT://DOMAIN/Schema" or "LDAP://schema".
directory::ObjectPtr schemaContainer(adsi::Namespace ns, const QString& containerPath);
// The class or property named name below the container; DirError (E_ADS_UNKNOWN_OBJECT) when
// the schema has neither.
directory::ObjectPtr schemaElement(adsi::Namespace ns, const QString& containerPath,
                                   const QString& name);

}  // namespace platform::embedded

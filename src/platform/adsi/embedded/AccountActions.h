#pragma once
// What users and groups do beyond their properties, the same through both namespaces:
// passwords (set, changed with the old one, policy length), the groups of an account and
// the members of a group (listed, tested, added, removed). Collections hand out objects of
// the namespace that asked.
#include <QString>
#include <cstdint>
#include <optional>

#include "directory/Variant.h"
#include "platform/adsi/SchemaTable.h"

namespace platform::embedded {

class StoredObject;
class Store;

// The result of a user or group method, or nullopt when the object has no such method.
std::optional<directory::Variant> invokeAccountMethod(StoredObject& object, adsi::Namespace ns,
                                                      const QString& method,
                                                      const directory::VariantList& args);

// Checks the password of a user that has just been inserted against the policy and stores
// its hash, inside the caller's transaction.
void saveNewPassword(StoredObject& user, const QString& password);

// memberOf / member as LDAP shows them: the distinguished names, one value as a text.
std::optional<directory::Variant> membershipAttribute(StoredObject& object, const QString& name);
// The same for a stored object known by its id: its members (member) or its groups.
std::optional<directory::Variant> storedMemberships(Store& store, int64_t id, bool member);

}  // namespace platform::embedded

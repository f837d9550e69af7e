#pragma once
// What users and groups of a real domain do beyond their properties, through either
// namespace: passwords set and changed, the groups of a user, the members of a group
// (listed, tested, added, removed). Collections hand out views of the namespace that asked.
#include <optional>

#include "directory/IADs.h"
#include "platform/adsi/ldap/DirEntry.h"

namespace platform::ldap {

enum class View { Ldap, WinNt };

// The view of an entry in a namespace: LdapDirObject or the WinNT account object.
directory::ObjectPtr viewOf(const EntryPtr& entry, View view);
// The entry behind a view this backend made, or nullptr.
EntryPtr entryOf(const directory::IADs& object);

// The result, or nullopt when the object has no such method.
std::optional<directory::Variant> invokeAccountMethod(directory::IADs& object,
                                                      const QString& method,
                                                      const directory::VariantList& args);
// "Groups" of a user and "Members" of a group as a collection, or nullopt for other names.
std::optional<directory::Variant> accountCollection(directory::IADs& object, const QString& name);

// The distinguished name of a member given by its "LDAP://" or "WinNT://" path. A path of
// another domain fails with E_ADS_BAD_PATHNAME: a change never reaches past this domain.
QString memberDn(RealDomain& domain, const QString& path);

}  // namespace platform::ldap

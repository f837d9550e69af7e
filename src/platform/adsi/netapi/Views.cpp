// The two views of a real domain's entry, made and recognised in one place.
#include "platform/adsi/ldap/AccountMethods.h"
#include "platform/adsi/ldap/LdapDirObject.h"
#include "platform/adsi/netapi/NtAccountObject.h"

namespace platform::ldap {

directory::ObjectPtr viewOf(const EntryPtr& entry, View view) {
    if (view == View::WinNt) return std::make_shared<netapi::NtAccountObject>(entry);
    return std::make_shared<LdapDirObject>(entry);
}

EntryPtr entryOf(const directory::IADs& object) {
    if (auto* l = dynamic_cast<const LdapDirObject*>(&object)) return l->entry();
    if (auto* n = dynamic_cast<const netapi::NtAccountObject*>(&object)) return n->entry();
    return nullptr;
}

}  // namespace platform::ldap

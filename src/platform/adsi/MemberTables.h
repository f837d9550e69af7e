#pragma once
// The one table that maps the members of the typed user, group and computer interfaces
// ("FullName", "AccountDisabled", "UserFlags" ...) onto the attributes a domain controller
// stores ("displayName", bit 2 of "userAccountControl" ...), with the conversions between
// the two. Any backend that keeps directory attributes serves the members through it.
#include <QString>
#include <optional>

#include "directory/Variant.h"

namespace platform::adsi {

// What a member needs of the object behind it.
class AttributeAccess {
  public:
    virtual ~AttributeAccess() = default;
    virtual std::optional<directory::Variant> attribute(const QString& name) const = 0;
    // An empty value removes the attribute.
    virtual void setAttribute(const QString& name, const directory::Variant& value) = 0;
    virtual int minPasswordLength() const = 0;
    virtual int maxPasswordAgeDays() const = 0;
};

struct MemberMapping {
    const char* member;
    const char* attribute;  // the stored attribute the member stands for
    // Throws DirError (E_ADS_PROPERTY_NOT_FOUND) when the object holds no value.
    directory::Variant (*read)(const AttributeAccess&, const MemberMapping&);
    // nullptr for a read-only member.
    void (*write)(AttributeAccess&, const MemberMapping&, const directory::Variant&);
};

enum class MemberSet { User, Group, Computer };

// The member of that name (any case), or nullptr.
const MemberMapping* findMember(MemberSet set, const QString& name);

// Reading and writing through a mapping; writing a read-only member fails with
// E_ADS_PROPERTY_NOT_SUPPORTED.
directory::Variant readMember(const MemberMapping& m, const AttributeAccess& object);
void writeMember(const MemberMapping& m, AttributeAccess& object, const directory::Variant& v);

// userAccountControl bits the store acts on.
namespace uf {
constexpr int32_t Script = 0x1;
constexpr int32_t AccountDisable = 0x2;
constexpr int32_t Lockout = 0x10;
constexpr int32_t PasswordNotRequired = 0x20;
constexpr int32_t PasswordCantChange = 0x40;
constexpr int32_t NormalAccount = 0x200;
constexpr int32_t WorkstationTrust = 0x1000;
constexpr int32_t ServerTrust = 0x2000;
constexpr int32_t DontExpirePassword = 0x10000;
}  // namespace uf

// True when the object's lock-out is in force (the lock-out time or the lock-out bit).
bool isLockedOut(const AttributeAccess& object);

}  // namespace platform::adsi

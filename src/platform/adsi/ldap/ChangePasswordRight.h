#pragma once
// "User cannot change password" as Active Directory keeps it: not a bit of
// userAccountControl (the server ignores that bit) but two deny entries for the Change
// Password right, for Everyone and for the user itself, in the account's security descriptor.
#include <QByteArray>
#include <optional>

namespace platform::ldap {

// True when the descriptor's access list denies Everyone or SELF the right.
bool deniesChangePassword(const QByteArray& descriptor);
// The descriptor (self-relative, as the server sends it with only its access list) with the
// two deny entries added in front or every such deny entry removed; nullopt when the bytes
// are not a descriptor with an access list.
std::optional<QByteArray> withChangePasswordDenied(const QByteArray& descriptor, bool deny);

}  // namespace platform::ldap

/*
 * Translates account-control bits and primary-group numbers into texts through two constant
 * tables. describe() walks its whole table, so one value can yield several sentences, while
 * primaryGroupText() stops at the first match. Bits without a table row add no sentence.
 */
#include "users/UserFlagDecoding.h"

#include <array>
#include <utility>

namespace users {

namespace {

// One table row; bit is a mask with a single bit set, so a nonzero "and" means that this flag is
// on.
struct FlagText {
    int32_t bit;
    const char* text;
};

// The order of this table is the order of the list the window shows.
constexpr std::array<FlagText, 17> kFlagTexts{{
    {0x2, "Account is disabled"},
    {0x10000, "Password doesn't expire"},
    {0x40, "The user cannot change the password"},
    {0x10, "The account is currently locked out."},
    {0x80, "User can send an encrypted password"},
    {0x8, "A home directory is required"},
    {0x800, "This is a 'permit to trust' account for a system domain that 'trusts' other domains."},
    {0x20000, "This is a MNS logon account"},
    {0x200, "This is a default account type that represents a typical user"},
    {0x100000,
     "The security context of the user will not be delegated to a service even if the service "
     "account is set as trusted for Kerberous delegation."},
    {0x20, "No password is required for this account"},
    {0x1, "The logon script will be executed"},
    {0x2000,
     "This is a computer account for a system backup domain controller that is a member of this "
     "domain"},
    {0x40000, "User must log on using a smart card"},
    {0x100,
     "This is an account for users whose primary account is in another domain. This account "
     "provides user access to the domain (i.e., a local user account)"},
    {0x80000,
     "The service account (for user or computer) under which a service runs and is trusted for "
     "Kerberous delegation."},
    {0x1000,
     "This is a computer account for a WinNT 4.0 or Win2000 computer that is a member of this "
     "domain"},
}};

// The count is part of the type: a further row needs a higher number to compile, while a number
// too high leaves a row with id 0 and no text, which would then answer for id 0 instead of
// "Unknown".
constexpr std::array<std::pair<int32_t, const char*>, 13> kPrimaryGroups{{
    {500, "Built-in/Administrator"},
    {501, "Built-in/Guest"},
    {512, "Global/Domain Admins"},
    {513, "Global/Users"},
    {514, "Global/Guests"},
    {544, "Local/Admins"},
    {545, "Local/Users"},
    {546, "Local/Guests"},
    {548, "Local/Account Ops"},
    {549, "Local/Server Ops"},
    {550, "Local/Print Ops"},
    {551, "Local/Backup Ops"},
    {552, "Local/Replicator"},
}};

}  // namespace

// For 0x10202 the texts are those of 0x2, 0x10000 and 0x200, in table order rather than by bit
// value; pwdDoesnotExpire is true and cannotChangePwd false. Zero gives an empty list and two
// false flags.
Decoded describe(int32_t value) {
    Decoded decoded;
    for (const FlagText& flag : kFlagTexts) {
        if (value & flag.bit) decoded.texts.append(QString::fromUtf8(flag.text));
    }
    decoded.pwdDoesnotExpire = (value & kDontExpirePassword) != 0;
    decoded.cannotChangePwd = (value & kPasswordCantChange) != 0;
    return decoded;
}

// The match is exact: 513 gives "Global/Users", 547 has no row and gives "Unknown".
QString primaryGroupText(int32_t primaryGroupId) {
    for (const auto& [id, text] : kPrimaryGroups) {
        if (id == primaryGroupId) return QString::fromUtf8(text);
    }
    return QStringLiteral("Unknown");
}

}  // namespace users

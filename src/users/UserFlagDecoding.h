#pragma once
// Turns a user's account-control value into the sentences the Users window lists, one per
// set bit in a fixed order, and a primary-group identifier into its short label.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace users {

// Account-control bits (the same values for WinNT "UserFlags" and LDAP "userAccountControl").
constexpr int32_t kAccountDisable = 0x2;
constexpr int32_t kPasswordCantChange = 0x40;
constexpr int32_t kDontExpirePassword = 0x10000;

struct Decoded {
    QStringList texts;
    bool pwdDoesnotExpire = false;
    bool cannotChangePwd = false;
};

Decoded describe(int32_t value);

// "Built-in/Guest", "Global/Users" ... or "Unknown".
QString primaryGroupText(int32_t primaryGroupId);

}  // namespace users

#pragma once
// Reads a bound user object into the user record, property by property: a read that fails
// leaves its field as the cleared record had it, and the reading goes on.
#include <QByteArray>
#include <QString>

#include "directory/IADs.h"
#include "users/tUserInfo.h"

namespace users {

// The fields whose source depends on the provider of the domain path, in record order.
void readLdapBranch(directory::IADs& user, tUserInfo& info);
void readWinNtBranch(directory::IADs& user, tUserInfo& info);
// The fields read the same way for both providers, the account flags excepted.
void readCommon(directory::IADs& user, tUserInfo& info);

// One "0" or "1" per bit, bytes first to last, bits from value 1 up to value 128.
QString logonHoursText(const QByteArray& hours);

}  // namespace users

#pragma once
// The account classes of the store and the rules their names follow in both namespaces:
// users, groups and computers are accounts; users and groups share one name space within a
// domain or a computer; a computer's sAMAccountName carries a trailing "$" that its WinNT
// name does not.
#include <QStringList>

namespace platform::embedded {

// Whether a class key ("user", "group", "computer" ...) is an account's.
bool isAccountClass(const QString& key);
// The class keys an object of that class may not share its name with.
QStringList rivalClasses(const QString& key);
// The sAMAccountName of an account of that class with that WinNT name, and back.
QString samAccountName(const QString& key, const QString& name);
QString accountNameFromSam(const QString& key, const QString& sam);

}  // namespace platform::embedded

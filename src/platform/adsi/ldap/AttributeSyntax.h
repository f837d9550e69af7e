#pragma once
// The value types of the attributes the program reads and writes, so that a server's text
// comes back as the number, large integer or octets the member tables expect, and goes out
// again as the text the server expects.
#include <QByteArray>
#include <QList>

#include "directory/Variant.h"
#include "platform/adsi/ldap/LdapEntry.h"

namespace platform::ldap {

// How an attribute's values are read.
enum class Syntax { Text, Int32, Int64, Octets };
Syntax syntaxOf(QStringView attribute);

// One value as itself, several as a list. A value that does not have its attribute's syntax
// (a number that is no number) stays text, which readers treat as missing.
directory::Variant toVariant(const LdapAttribute& attribute);
// The same, with the attribute's syntax already looked up (a listing reads many entries).
directory::Variant toVariant(const LdapAttribute& attribute, Syntax syntax);
// The values to send; an empty or null value sends none.
QList<QByteArray> toValues(const directory::Variant& value);

}  // namespace platform::ldap

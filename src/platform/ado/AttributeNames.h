#pragma once
// What may stand as an attribute name in a filter or an attribute list: a name such as
// "sAMAccountName" or a dotted object identifier, with options after ';'
// ("userCertificate;binary").
#include <QStringView>

namespace platform::ado {

bool isAttributeName(QStringView name);
// A character that may follow the first one of an attribute name.
bool isAttributeNameChar(QChar c);

}  // namespace platform::ado

#include "platform/ado/AttributeNames.h"

namespace platform::ado {

namespace {

bool isAsciiAlnum(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

}  // namespace

bool isAttributeNameChar(QChar c) {
    return isAsciiAlnum(c) || c == u'-' || c == u'.' || c == u';';
}

bool isAttributeName(QStringView name) {
    if (name.isEmpty() || !isAsciiAlnum(name.front())) return false;
    for (QChar c : name) {
        if (!isAttributeNameChar(c)) return false;
    }
    return true;
}

}  // namespace platform::ado

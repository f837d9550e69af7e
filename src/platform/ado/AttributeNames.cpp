/*
 * Decides which strings may stand as attribute names and prepares the lower-case key by which
 * stored names are looked up.
 */
#include "platform/ado/AttributeNames.h"

#include "platform/ado/SearchBackend.h"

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
    // The first character must be a letter or digit, so "1.2.840" passes while "-x" and an empty
    // name do not.
    if (name.isEmpty() || !isAsciiAlnum(name.front())) return false;
    for (QChar c : name) {
        if (!isAttributeNameChar(c)) return false;
    }
    return true;
}

// Builds the key in one pass while the name is ASCII. The first other character abandons that
// pass, and the key is rebuilt from the UTF-8 octets, lowering only A to Z: "É" keeps its two
// octets unchanged.
AttributeName::AttributeName(const QString& name) : text(name) {
    key.reserve(size_t(name.size()));
    for (QChar c : name) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
        const char a = char(c.unicode());
        key.push_back(a >= 'A' && a <= 'Z' ? char(a + 32) : a);
    }
    if (ascii) return;
    // Stored names are compared by their ASCII letters without regard to case, the rest
    // octet by octet.
    key.clear();
    for (char a : name.toStdString()) key.push_back(a >= 'A' && a <= 'Z' ? char(a + 32) : a);
}

}  // namespace platform::ado

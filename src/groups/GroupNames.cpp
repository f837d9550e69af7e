/*
 * Adds and removes the global-group mark and puts a groupType value into words.
 */
#include "groups/GroupNames.h"

namespace groups {

namespace {
const QString kOpenMark = QStringLiteral("[-");
const QString kCloseMark = QStringLiteral("-]");
}  // namespace

QString GlobalGroupEntry(const QString& name) {
    return kOpenMark + name + kCloseMark;
}

QString StripGlobalGroupMark(const QString& text) {
    // "[-]" has both ends only by sharing its middle character: it carries no mark to strip.
    if (text.size() < kOpenMark.size() + kCloseMark.size()) return text;
    if (!text.startsWith(kOpenMark, Qt::CaseInsensitive)) return text;
    if (!text.endsWith(kCloseMark, Qt::CaseInsensitive)) return text;
    // "[-Sales-]" has 9 characters, so mid(2, 5) gives "Sales"; "[--]" gives an empty name.
    return text.mid(kOpenMark.size(), text.size() - kOpenMark.size() - kCloseMark.size());
}

// The first matching kind wins, in the order global, local, universal. kSecurityGroup is the sign
// bit, so a negative value means a security group: -2147483646 (0x80000002) gives "Global Group
// [Security Group]", and 4 with isDomain set gives "Domain Local Group [Distribution Group]".
QString DescribeGroupType(int32_t groupType, bool isDomain) {
    if (groupType == 0) return QStringLiteral("Unknown group type");
    QString kind;
    if (groupType & kGlobalGroup)
        kind = QStringLiteral("Global Group");
    else if (groupType & kLocalGroup)
        kind = isDomain ? QStringLiteral("Domain Local Group") : QStringLiteral("Local Group");
    else if (groupType & kUniversalGroup)
        kind = QStringLiteral("Universal Group");
    return kind + (groupType < 0 ? QStringLiteral(" [Security Group]")
                                 : QStringLiteral(" [Distribution Group]"));
}

}  // namespace groups

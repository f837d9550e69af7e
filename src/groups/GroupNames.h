#pragma once
// The texts the group lists are made of: the global-group mark of WinNT domain lists and the
// decoding of a "groupType" value.
#include <QString>
#include <cstdint>

namespace groups {

// "[-" + name + "-]" for a global group of a WinNT domain list.
QString GlobalGroupEntry(const QString& name);

// Removes the "[-" ... "-]" mark (either case) from a text that carries both ends of it;
// any other text comes back unchanged.
QString StripGlobalGroupMark(const QString& text);

// The "groupType" flags as text: the kind ("Global Group", "Domain Local Group" or
// "Local Group", "Universal Group") followed by " [Security Group]" or " [Distribution Group]";
// 0 is "Unknown group type".
QString DescribeGroupType(int32_t groupType, bool isDomain);

// The groupType flags.
constexpr int32_t kGlobalGroup = 0x2;
constexpr int32_t kLocalGroup = 0x4;
constexpr int32_t kUniversalGroup = 0x8;
constexpr int32_t kSecurityGroup = static_cast<int32_t>(0x80000000u);

}  // namespace groups

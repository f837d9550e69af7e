#pragma once
// The record of the last group read: what the Groups window shows for the selected group.
#include <QString>
#include <cstdint>

#include "directory/Variant.h"

struct tGroupInfo {
    // Whatever the directory returns for "memberOf" (text or a list of texts), or the WinNT text.
    directory::Variant MemberOf;
    QString GroupGUID;
    QString AccountName;
    QString Description;
    QString GroupTypeText;
    QString ADsPath;
    QString ADsClass;
    int32_t GroupType = 0;
};

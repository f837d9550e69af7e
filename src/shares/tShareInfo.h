#pragma once
// The data of one file share: what ShareInfo read, and what AddShare and UpdateShare write.
#include <QString>
#include <cstdint>

struct tShareInfo {
    QString ShareName;
    QString FilePath;
    QString ShareDesc;
    QString ADsPath;
    QString ADsClass;
    QString HostComputer;
    int32_t CurrentUserCount = 0;
    int32_t MaxUserCount = 0;
};

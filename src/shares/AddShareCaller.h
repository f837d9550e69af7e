#pragma once
// What the Add Share dialog reports back to: the window that opened it takes the answer
// through these five setters and then creates the share.
#include <QString>
#include <cstdint>

class AddShareCaller {
  public:
    virtual ~AddShareCaller() = default;
    virtual void IsCancel(bool xi_blnIsCancel) = 0;
    virtual void FilePath(const QString& xi_strFilePath) = 0;
    virtual void ShareName(const QString& xi_strShareName) = 0;
    virtual void ShareDesc(const QString& xi_strShareDesc) = 0;
    virtual void MaxUserCount(int32_t xi_lngMaxUserCount) = 0;
};

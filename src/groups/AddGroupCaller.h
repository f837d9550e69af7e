#pragma once
// What the Add Group dialog reports back to: the window that opened it takes the answer
// through these four setters and then acts on it.
#include <QString>

class AddGroupCaller {
  public:
    virtual ~AddGroupCaller() = default;
    virtual void setCancelAdd(bool xi_blnIsCancel) = 0;
    virtual void setGroupName(const QString& xi_strGroupName) = 0;
    virtual void setGroupDesc(const QString& xi_strGroupDesc) = 0;
    virtual void setIsLocal(bool xi_blnIsLocal) = 0;
};

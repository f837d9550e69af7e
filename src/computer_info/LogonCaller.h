#pragma once
// What the Logon dialog reports back to: the window that opened it takes the typed user name
// and password through these setters and connects again with them.
#include <QString>

class LogonCaller {
  public:
    virtual ~LogonCaller() = default;
    virtual void UserID(const QString& xi_strUserID) = 0;
    // The dialog overwrites the password's characters once this returns: a caller that keeps
    // it keeps a copy of its own (computer_info::ownCopy).
    virtual void PW(const QString& xi_strPassword) = 0;
};

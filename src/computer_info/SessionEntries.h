#pragma once
// The texts the computer-information windows list: a connect time in words, and the list
// entries of a file server's sessions and open resources.
#include <QString>
#include <cstdint>

namespace computer_info {

// "1 hours, 2 minutes, 5 seconds" for 3725; hours are not folded into days. Zero and negative
// counts read "O hours, 0 minutes, 0 seconds", with a capital O as the windows have always
// shown it.
QString FormatConnectTime(int32_t xi_lngSeconds);

// name + " [Connect Time: " + the connect time in words + "]".
QString SessionEntry(const QString& xi_strName, int32_t xi_lngConnectSeconds);

// name + " [Path: " + path + "] " + " [User: " + user + "] " + " [Lock Count: " + count + "]".
// A user that is empty or all blanks is written "None".
QString ResourceEntry(const QString& xi_strName, const QString& xi_strPath,
                      const QString& xi_strUser, int32_t xi_lngLockCount);

// Stands for a resource's path or user that cannot be read.
inline const QString kUnreadable = QStringLiteral("?????");

}  // namespace computer_info

#pragma once
// Passwords held for a moment in memory are overwritten before they are let go.
#include <QString>

namespace computer_info {

// Overwrites the text's characters and leaves it empty.
inline void wipe(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}

}  // namespace computer_info

#pragma once
// Passwords held for a moment in memory are overwritten before they are let go.
#include <QString>
#include <algorithm>

namespace computer_info {

// Overwrites the text's characters where they lie and leaves it empty. A copy of a QString
// shares its characters until one of them changes, so the ones overwritten are those of the
// box the password was typed in and of every copy taken from it. A text whose characters are
// no buffer of the program's own (a literal) is only let go.
inline void wipe(QString& secret) {
    if (secret.data_ptr().isMutable()) std::fill_n(secret.data_ptr().data(), secret.size(), u'\0');
    secret.clear();
}

// The text in characters of its own, which a later wipe of the text it came from leaves.
inline QString ownCopy(const QString& text) {
    return QString(text.constData(), text.size());
}

}  // namespace computer_info

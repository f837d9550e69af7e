#pragma once
// Passwords as the store keeps them: salted Argon2id hashes (libsodium), never the text.
#include <QString>
#include <string>

namespace platform::embedded::passwords {

// What a hash costs to compute: real networks take at least the interactive level, so a
// stolen file resists guessing; the networks tests build by the hundred take the cheap one.
enum class Cost { Interactive, Cheap };

std::string hash(const QString& password, Cost cost);
bool verify(const std::string& hash, const QString& password);

}  // namespace platform::embedded::passwords

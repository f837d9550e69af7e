#pragma once
// Passwords as the store keeps them: salted Argon2id hashes (libsodium), never the text.
#include <QString>
#include <string>

namespace platform::embedded::passwords {

std::string hash(const QString& password);
bool verify(const std::string& hash, const QString& password);

}  // namespace platform::embedded::passwords

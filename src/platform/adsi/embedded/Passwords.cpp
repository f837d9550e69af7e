#include "platform/adsi/embedded/Passwords.h"

#include <sodium.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::embedded::passwords {

namespace {

// Test networks hash every account when they are built, many times per test run; each of
// their hashes still has its own random salt.
constexpr unsigned long long kCheapOpsLimit = 2;
constexpr size_t kCheapMemLimit = 256 * 1024;
// Real networks: Argon2id with 12 MiB and three passes, one of the pairings OWASP gives as
// equal to its recommended minimum (19 MiB, two passes). libsodium's interactive level takes
// 64 MiB, which a first start hashing its accounts four at a time held four times over.
constexpr unsigned long long kOpsLimit = 3;
constexpr size_t kMemLimit = 12 * 1024 * 1024;

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw directory::DirError(directory::err::E_FAIL);
}

}  // namespace

std::string hash(const QString& password, Cost cost) {
    ensureSodium();
    const bool cheap = cost == Cost::Cheap;
    const unsigned long long opsLimit = cheap ? kCheapOpsLimit : kOpsLimit;
    const size_t memLimit = cheap ? kCheapMemLimit : kMemLimit;
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              opsLimit, memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw directory::DirError(directory::err::E_FAIL);
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return std::string(out);
}

bool verify(const std::string& hash, const QString& password) {
    ensureSodium();
    QByteArray utf8 = password.toUtf8();
    bool ok = crypto_pwhash_str_verify(hash.c_str(), utf8.constData(),
                                       static_cast<unsigned long long>(utf8.size())) == 0;
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return ok;
}

}  // namespace platform::embedded::passwords

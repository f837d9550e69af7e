#include "platform/adsi/embedded/Passwords.h"

#include <dlfcn.h>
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

// The hashing library is loaded when a password is first hashed or checked, not with the
// program: most starts touch no password, and loading it took a tenth of a millisecond of
// every start.
struct Sodium {
    decltype(&::crypto_pwhash_str_alg) hash = nullptr;
    decltype(&::crypto_pwhash_str_verify) verify = nullptr;
    decltype(&::sodium_memzero) wipe = nullptr;
    QString failure;
};

template <typename F>
void bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
}

Sodium loadSodium() {
    Sodium sodium;
    void* library = ::dlopen(DIRWARDEN_SODIUM_SONAME, RTLD_NOW | RTLD_LOCAL);
    decltype(&::sodium_init) init = nullptr;
    if (library) {
        bind(library, "sodium_init", init);
        bind(library, "crypto_pwhash_str_alg", sodium.hash);
        bind(library, "crypto_pwhash_str_verify", sodium.verify);
        bind(library, "sodium_memzero", sodium.wipe);
    }
    if (!init || !sodium.hash || !sodium.verify || !sodium.wipe)
        sodium.failure =
            QStringLiteral("The password library %1 cannot be loaded: %2")
                .arg(QLatin1String(DIRWARDEN_SODIUM_SONAME),
                     QString::fromLocal8Bit(library ? "a function is missing" : ::dlerror()));
    else if (init() < 0)
        sodium.failure = QStringLiteral("The password library %1 cannot start.")
                             .arg(QLatin1String(DIRWARDEN_SODIUM_SONAME));
    return sodium;
}

const Sodium& sodium() {
    static const Sodium loaded = loadSodium();
    if (!loaded.failure.isEmpty())
        throw directory::DirError(directory::err::E_FAIL, loaded.failure);
    return loaded;
}

}  // namespace

std::string hash(const QString& password, Cost cost) {
    const Sodium& library = sodium();
    const bool cheap = cost == Cost::Cheap;
    const unsigned long long opsLimit = cheap ? kCheapOpsLimit : kOpsLimit;
    const size_t memLimit = cheap ? kCheapMemLimit : kMemLimit;
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (library.hash(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), opsLimit,
                     memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw directory::DirError(directory::err::E_FAIL);
    library.wipe(utf8.data(), static_cast<size_t>(utf8.size()));
    return std::string(out);
}

bool verify(const std::string& hash, const QString& password) {
    const Sodium& library = sodium();
    QByteArray utf8 = password.toUtf8();
    bool ok = library.verify(hash.c_str(), utf8.constData(),
                             static_cast<unsigned long long>(utf8.size())) == 0;
    library.wipe(utf8.data(), static_cast<size_t>(utf8.size()));
    return ok;
}

}  // namespace platform::embedded::passwords

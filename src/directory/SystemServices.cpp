/*
 * Holds the one set of platform services that callers share. Calls reach it through
 * systemServices(), installSystemServices() swaps it, and a fallback that fails its requests fills
 * the slot whenever nothing else is installed, so callers need no null check.
 */
#include "directory/SystemServices.h"

#include <QCoreApplication>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

namespace {

// What a machine without any platform offers: nothing.
class NoSystemServices : public SystemServices {
  public:
    bool requestVersion(OsVersionRecord&) override { return false; }
    bool computerName(char*, uint32_t&) override { return false; }
    uint32_t domainControllerName(const char16_t*, const char16_t*, char16_t** name) override {
        *name = nullptr;
        return kDcNotFound;
    }
    void freeBuffer(char16_t*) override {}
    std::unique_ptr<ErrorTextComponent> createErrorText() override {
        throw DirError(err::REGDB_E_CLASSNOTREG);
    }
    std::unique_ptr<DirectoryVersionComponent> createDirectoryVersion() override {
        throw DirError(err::REGDB_E_CLASSNOTREG);
    }
};

std::shared_ptr<SystemServices>& installed() {
    // Built on first use, so a call from another static initialiser already finds the fallback.
    static std::shared_ptr<SystemServices> services = std::make_shared<NoSystemServices>();
    return services;
}

}  // namespace

QString SystemServices::programFolder() {
    return QCoreApplication::applicationDirPath();
}

// The reference lasts only while someone owns the object; after a swap the slot no longer does,
// but the pointer returned by installSystemServices() can.
SystemServices& systemServices() {
    return *installed();
}

std::shared_ptr<SystemServices> installSystemServices(std::shared_ptr<SystemServices> services) {
    auto previous = std::move(installed());
    installed() = services ? std::move(services) : std::make_shared<NoSystemServices>();
    return previous;
}

}  // namespace directory

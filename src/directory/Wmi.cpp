/*
 * Keeps the one installed WMI provider and sends both entry points through it. provider() is the
 * gate: it throws while the slot is empty, which is also the state at start.
 */
#include "directory/Wmi.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

namespace {

std::shared_ptr<WmiProvider>& installed() {
    static std::shared_ptr<WmiProvider> provider;
    return provider;
}

WmiProvider& provider() {
    if (!installed()) throw DirError(err::REGDB_E_CLASSNOTREG);
    return *installed();
}

}  // namespace

std::shared_ptr<WmiProvider> installWmiProvider(std::shared_ptr<WmiProvider> provider) {
    // Moved out before the slot is refilled, so the caller receives the old provider and shares in
    // owning it.
    auto previous = std::move(installed());
    installed() = std::move(provider);
    return previous;
}

std::unique_ptr<SWbemLocator> CreateSWbemLocator() {
    return provider().CreateLocator();
}

std::shared_ptr<SWbemServices> GetWmiObject(const QString& moniker) {
    return provider().BindMoniker(moniker);
}

}  // namespace directory

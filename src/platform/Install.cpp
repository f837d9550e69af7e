/*
 * Installs the platform's services in sequence, reporting a network that cannot be opened instead
 * of stopping.
 */
#include "platform/Install.h"

#include <cstdio>

#include "directory/DirError.h"
#include "platform/BrokenPipes.h"
#include "platform/RealDomainModule.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/LinuxSystemServices.h"
#include "platform/wmi/LinuxWmi.h"

namespace platform {

void installDefaultPlatform(const char* who) {
    ignoreBrokenPipes();
    win32::installSystemServices();
    wmi::installWmi();
    // Only DirError is absorbed; another exception would leave before the real domains are
    // installed.
    try {
        installEmbeddedNetwork(defaultNetworkPath());
    } catch (const directory::DirError& e) {
        std::fprintf(stderr, "%s: the network cannot be opened: %s\n", who,
                     qPrintable(e.description()));
    }
    // Also reached after a failed open, so configured real domains are still tried.
    installConfiguredRealDomains(who);
}

}  // namespace platform

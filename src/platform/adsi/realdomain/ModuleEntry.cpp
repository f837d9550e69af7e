// The entry point of the real-domain module (see ModuleInterface.h).
#include <cstdio>
#include <exception>
#include <string_view>

#include "directory/DirError.h"
#include "platform/adsi/realdomain/ModuleInterface.h"
#include "platform/adsi/realdomain/RealDomains.h"

using platform::realdomain::DomainSettings;

extern "C" __attribute__((visibility("default"))) int dirwarden_install_real_domains(
    unsigned interface, const char* version, const std::vector<DomainSettings>* domains,
    char* fault, std::size_t size) noexcept {
    // Every fault becomes the caller's one line: nothing may unwind into a program that
    // only knows this function by its address.
    auto refuse = [&](const char* format, const char* detail) {
        if (size > 0) std::snprintf(fault, size, format, detail);
        return 1;
    };
    if (interface != platform::realdomain::kModuleInterface ||
        std::string_view(version) != DIRWARDEN_VERSION)
        return refuse("the module was built for Dirwarden %s", DIRWARDEN_VERSION);
    try {
        platform::realdomain::installRealDomains(*domains);
        return 0;
    } catch (const directory::DirError& e) {
        return refuse("%s", qPrintable(e.description()));
    } catch (const std::exception& e) {
        return refuse("%s", e.what());
    } catch (...) {
        return refuse("%s", "the module failed");
    }
}

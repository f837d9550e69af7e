#include "platform/RealDomainModule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "platform/adsi/realdomain/DomainConfig.h"
#include "platform/adsi/realdomain/ModuleInterface.h"

namespace platform {

namespace {

void notServed(const char* who, const QString& reason) {
    std::fprintf(stderr, "%s: the real domains are not served: %s\n", who, qPrintable(reason));
}

}  // namespace

QString realDomainModulePath() {
    // Never a name the loader would look up in its search path or the current folder: only
    // the module installed with this program.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" DIRWARDEN_MODULE_RELATIVE));
}

void installConfiguredRealDomains(const char* who) {
    std::vector<realdomain::DomainSettings> domains;
    try {
        domains = realdomain::readDomainConfig(realdomain::defaultConfigPath());
    } catch (const realdomain::ConfigError& e) {
        notServed(who, e.message);
        return;
    }
    if (domains.empty()) return;

    const QString path = realDomainModulePath();
    // Loaded for the rest of the process: the objects it serves live as long as the program.
    // Its own libraries stay out of the program's global scope. Functions are bound as they
    // are first called: binding every function of the hundred libraries it pulls in would
    // cost a start a third of a second. A module of another build is refused by its entry
    // (the version and interface below) before any other of its functions runs.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        // The module comes in a package of its own, which may not be installed.
        const QString missing =
            QFile::exists(path) ? QString()
                                : QStringLiteral("; install the package " DIRWARDEN_MODULE_PACKAGE);
        notServed(who, QString::fromLocal8Bit(dlerror()) + missing);
        return;
    }
    auto entry = reinterpret_cast<realdomain::ModuleEntry>(dlsym(module, realdomain::kModuleEntry));
    if (!entry) {
        notServed(who, path + QStringLiteral(": not a module of this program"));
        return;
    }
    char fault[512] = {};
    if (entry(realdomain::kModuleInterface, DIRWARDEN_VERSION, &domains, fault, sizeof fault) != 0)
        notServed(who, path + QStringLiteral(": ") + QString::fromUtf8(fault));
}

}  // namespace platform

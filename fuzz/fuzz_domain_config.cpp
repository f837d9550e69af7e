// The real-domain configuration file: any text either names domains whose settings hold what
// the rest of the program relies on, or is refused with one line that names the file and the
// line and shows no control character raw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/adsi/realdomain/DomainConfig.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::realdomain;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const DomainSettings& d : parseDomainConfig(text, QStringLiteral("domains.conf"))) {
            require(!d.netbiosName.isEmpty() && d.netbiosName.size() <= 15);
            require(d.netbiosName == d.netbiosName.toUpper());
            require(!d.dnsName.isEmpty() && d.baseDn.startsWith(QLatin1String("DC=")));
            require(!d.controller.isEmpty());
            require(d.uri.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive) ||
                    d.uri.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive));
            // An ldaps:// address is never used without TLS.
            if (d.uri.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive))
                require(d.transport == Transport::Ldaps);
            require(d.timeoutSeconds >= 1 && d.timeoutSeconds <= 600);
            if (d.auth == Authentication::PasswordFile)
                require(!d.bindUser.isEmpty() && !d.passwordFile.isEmpty());
        }
    } catch (const ConfigError& e) {
        require(e.message.startsWith(QLatin1String("domains.conf, line ")));
        for (QChar c : e.message) require(c.unicode() >= 32 && c.unicode() != 127);
    }
    return 0;
}

/*
 * Connects callers to the management data of a computer, either through a locator with explicit
 * credentials or through a moniker text. Both ways meet in connect(), which decides whether the
 * server is this computer. If so, the services object reads the local system; if not, it asks an
 * opened connection. Either source is wrapped in a function, so the services object itself need
 * not know which one it has.
 */
#include "platform/wmi/LinuxWmi.h"

#include <array>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/SystemServices.h"
#include "platform/wmi/Moniker.h"
#include "platform/wmi/WmiServices.h"

namespace platform::wmi {

using directory::DirError;
namespace err = directory::err;

namespace {

QString thisComputer() {
    std::array<char, 256> name{};
    uint32_t length = name.size();
    // The length goes in as the buffer's size and comes back as the length of the name, which the
    // conversion below relies on.
    if (!directory::systemServices().computerName(name.data(), length)) return QString();
    return QString::fromLocal8Bit(name.data(), length);
}

bool isThisComputer(const QString& server) {
    if (server.isEmpty() || server == u'.' ||
        server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // An empty own name means it could not be found, and then it matches no server.
    const QString own = thisComputer();
    return !own.isEmpty() && server.compare(own, Qt::CaseInsensitive) == 0;
}

// The only namespace the classes live in, which is also the default one.
void checkNamespace(const QString& nameSpace) {
    // "root/cimv2" and "ROOT\CIMV2" both pass, as does a blank text.
    QString ns = nameSpace.trimmed();
    ns.replace(u'/', u'\\');
    if (ns.isEmpty() || ns.compare(QLatin1String("root\\cimv2"), Qt::CaseInsensitive) == 0) return;
    throw DirError(err::WBEM_E_INVALID_NAMESPACE);
}

QString serverName(const QString& server) {
    // "\\ws1" becomes "ws1"; a text of slashes alone becomes empty and so means this computer.
    QString name = server.trimmed();
    while (name.startsWith(u'\\') || name.startsWith(u'/')) name = name.mid(1);
    return name;
}

class Locator : public directory::SWbemLocator {
  public:
    explicit Locator(LinuxSources sources) : m_sources(std::move(sources)) {}

    std::shared_ptr<directory::SWbemServices> ConnectServer(
        const QString& server, const QString& nameSpace, const QString& user,
        const QString& password, const QString& /*locale*/, const QString& authority,
        int32_t /*securityFlags*/) override {
        return connect(server, nameSpace, qualifiedUser(user, authority), password, m_sources);
    }

  private:
    // "ntlmdomain:CORP" names the domain of a user given without one.
    static QString qualifiedUser(const QString& user, const QString& authority) {
        const QString a = authority.trimmed();
        // Without an authority the user name goes on unchanged.
        if (a.isEmpty()) return user;
        static const QString ntlm = QStringLiteral("ntlmdomain:");
        // A user that already carries a domain, such as "CORP\jane", cannot be combined with an
        // authority.
        if (!a.startsWith(ntlm, Qt::CaseInsensitive) || user.contains(u'\\'))
            throw DirError(err::WBEM_E_INVALID_PARAMETER);
        // "ntlmdomain:CORP" with user "jane" gives "CORP\jane".
        return a.mid(ntlm.size()) + u'\\' + user;
    }

    LinuxSources m_sources;
};

}  // namespace

std::shared_ptr<directory::SWbemServices> connect(const QString& server, const QString& nameSpace,
                                                  const QString& user, const QString& password,
                                                  const LinuxSources& sources) {
    const QString name = serverName(server);
    if (isThisComputer(name)) {
        // The caller is already on this computer: there is nobody else to log on as.
        if (!user.isEmpty() || !password.isEmpty()) throw DirError(err::WBEM_E_LOCAL_CREDENTIALS);
        checkNamespace(nameSpace);
        // The lambda holds its own copy of the sources, because the services object can outlive
        // the caller's reference.
        return std::make_shared<WmiServices>(
            [sources](const QString& cls) { return localInstances(cls, sources); }, false);
    }
    // The connection is shared with the lambda below, which keeps it open for as long as the
    // services object needs it. It is opened before the namespace is checked, so a wrong namespace
    // is reported only after opening has succeeded.
    auto connection = std::make_shared<embedded::ManagementConnection>(
        embedded::ManagementConnection::open(name, user, password));
    checkNamespace(nameSpace);
    return std::make_shared<WmiServices>(
        [connection](const QString& cls) { return connection->instances(cls); }, true);
}

LinuxWmi::LinuxWmi(LinuxSources sources) : m_sources(std::move(sources)) {}

std::unique_ptr<directory::SWbemLocator> LinuxWmi::CreateLocator() {
    return std::make_unique<Locator>(m_sources);
}

std::shared_ptr<directory::SWbemServices> LinuxWmi::BindMoniker(const QString& text) {
    const Moniker moniker = parseMoniker(text);
    // A moniker carries no credentials, so user and password are empty, which is also what
    // connect() demands for this computer.
    auto services = connect(moniker.server, moniker.nameSpace, QString(), QString(), m_sources);
    // Without a level in the moniker, the services object keeps the one it started with.
    if (moniker.impersonationLevel)
        services->Security_().setImpersonationLevel(*moniker.impersonationLevel);
    return services;
}

void installWmi() {
    directory::installWmiProvider(std::make_shared<LinuxWmi>());
}

}  // namespace platform::wmi

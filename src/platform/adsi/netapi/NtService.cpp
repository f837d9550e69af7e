#include "platform/adsi/netapi/ComputerData.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/netapi/ListOf.h"
#include "platform/adsi/rpc/ServiceManager.h"

namespace platform::netapi {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
namespace err = directory::err;

namespace {

// The members the listing does not bring: they come with the configuration.
bool fromConfiguration(const QString& name) {
    for (const char* n : {"StartType", "ServiceType", "ErrorControl", "Path", "LoadOrderGroup",
                          "ServiceAccountName", "Dependencies"}) {
        if (named(name, n)) return true;
    }
    return false;
}

class NtService final : public embedded::SimpleObject {
  public:
    NtService(ServerRef server, const rpc::ServiceState& state)
        : SimpleObject(state.name, QStringLiteral("Service"), server.path() + u'/' + state.name,
                       server.path(),
                       QStringLiteral("WinNT://") + server.domain->netbiosName() +
                           QStringLiteral("/Schema/Service")),
          m_server(std::move(server)) {
        setProperty(QStringLiteral("HostComputer"), Variant(m_server.path()));
        setState(state);
    }

    Variant Get(const QString& name) override {
        if (!m_configured && fromConfiguration(name)) GetInfo();
        return SimpleObject::Get(name);
    }
    Variant GetProperty(const QString& name) override {
        if (embedded::isCoreProperty(name)) return SimpleObject::GetProperty(name);
        return Get(name);
    }
    void GetInfo() override {
        setDetails(rpc::queryService(m_server.domain, m_server.host, Name()));
    }

    Variant Invoke(const QString& method, const directory::VariantList& args) override {
        static const std::pair<const char*, rpc::ServiceControl> controls[] = {
            {"Start", rpc::ServiceControl::Start},
            {"Stop", rpc::ServiceControl::Stop},
            {"Pause", rpc::ServiceControl::Pause},
            {"Continue", rpc::ServiceControl::Continue}};
        for (const auto& [n, control] : controls) {
            if (!named(method, n)) continue;
            if (!args.isEmpty()) throw DirError(err::DISP_E_BADPARAMCOUNT);
            rpc::controlService(m_server.domain, m_server.host, Name(), control);
            return Variant();
        }
        throw DirError(err::DISP_E_UNKNOWNNAME);
    }

    void setDetails(const rpc::ServiceDetails& d) {
        setState(d.state);
        const rpc::ServiceConfig& c = d.config;
        setProperty(QStringLiteral("ServiceType"), Variant(c.type));
        setProperty(QStringLiteral("StartType"), Variant(c.startType));
        setProperty(QStringLiteral("ErrorControl"), Variant(c.errorControl));
        setProperty(QStringLiteral("Path"), Variant(c.path));
        setProperty(QStringLiteral("LoadOrderGroup"), Variant(c.loadOrderGroup));
        setProperty(QStringLiteral("ServiceAccountName"), Variant(c.startName));
        directory::VariantList deps;
        for (const QString& dep : c.dependencies) deps.append(Variant(dep));
        setProperty(QStringLiteral("Dependencies"), Variant(deps));
        if (!c.displayName.isEmpty())
            setProperty(QStringLiteral("DisplayName"), Variant(c.displayName));
        m_configured = true;
    }

  private:
    void setState(const rpc::ServiceState& s) {
        setProperty(QStringLiteral("DisplayName"), Variant(s.displayName));
        // The controller's states are the numbers the Status member reports (1 to 7).
        setProperty(QStringLiteral("Status"), Variant(s.state));
    }

    ServerRef m_server;
    bool m_configured = false;
};

}  // namespace

std::unique_ptr<directory::Enumerator> listServices(const ServerRef& server) {
    return std::make_unique<ListOf<rpc::ServiceState, NtService>>(
        server, rpc::enumServices(server.domain, server.host));
}

ObjectPtr openService(const ServerRef& server, const QString& name) {
    const rpc::ServiceDetails details = rpc::queryService(server.domain, server.host, name);
    auto service = std::make_shared<NtService>(server, details.state);
    service->setDetails(details);
    return service;
}

}  // namespace platform::netapi

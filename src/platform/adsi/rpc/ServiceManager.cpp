#include "platform/adsi/rpc/ServiceManager.h"

#include "platform/adsi/rpc/SambaRpc.h"

extern "C" {
#include <gen_ndr/ndr_svcctl.h>
#include <gen_ndr/svcctl.h>
}

#include <memory>

#include "platform/adsi/rpc/RpcPipe.h"

namespace platform::rpc {

namespace {

// Access rights of the service controller and of a service.
constexpr uint32_t kManagerConnect = 0x0001;
constexpr uint32_t kManagerEnumerate = 0x0004;
constexpr uint32_t kQueryConfig = 0x0001;
constexpr uint32_t kQueryStatus = 0x0004;
constexpr uint32_t kStart = 0x0010;
constexpr uint32_t kStop = 0x0020;
constexpr uint32_t kPauseContinue = 0x0040;
// SERVICE_WIN32: services in processes of their own or shared, not drivers.
constexpr uint32_t kWin32Services = 0x30;
// The most the interface lets one enumeration answer hold.
constexpr uint32_t kEnumBytes = 0x40000;
constexpr uint32_t kConfigBytes = 8192;
constexpr uint32_t kMoreData = 234;

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

class Handle {
  public:
    explicit Handle(Pipe& pipe) : m_pipe(pipe) {}
    ~Handle() {
        if (!m_open) return;
        svcctl_CloseServiceHandle r{};
        r.in.handle = &m_handle;
        r.out.handle = &m_handle;
        try {
            m_pipe.call(NDR_SVCCTL_CLOSESERVICEHANDLE, &r);
        } catch (...) {
            // The connection closes right after; the server drops the handle then.
        }
    }
    policy_handle* get() { return &m_handle; }
    void opened() { m_open = true; }

  private:
    Pipe& m_pipe;
    policy_handle m_handle{};
    bool m_open = false;
};

void openManager(Pipe& pipe, Handle& manager, const QByteArray& host) {
    svcctl_OpenSCManagerW r{};
    r.in.MachineName = host.constData();
    r.in.access_mask = kManagerConnect | kManagerEnumerate;
    r.out.handle = manager.get();
    pipe.call(NDR_SVCCTL_OPENSCMANAGERW, &r);
    pipe.check(W_ERROR_V(r.out.result));
    manager.opened();
}

void openService(Pipe& pipe, Handle& manager, Handle& service, const QByteArray& name,
                 uint32_t access) {
    svcctl_OpenServiceW r{};
    r.in.scmanager_handle = manager.get();
    r.in.ServiceName = name.constData();
    r.in.access_mask = access;
    r.out.handle = service.get();
    pipe.call(NDR_SVCCTL_OPENSERVICEW, &r);
    pipe.check(W_ERROR_V(r.out.result));
    service.opened();
}

ServiceState stateOf(const QString& name, const QString& displayName, const SERVICE_STATUS& s) {
    return {name, displayName, static_cast<int32_t>(s.type), static_cast<int32_t>(s.state),
            static_cast<int32_t>(s.controls_accepted)};
}

// Reads one answer of the enumeration into out; false when the server has more.
bool readBlock(Pipe& pipe, Handle& manager, uint32_t& resume, std::vector<ServiceState>& out) {
    auto* buffer = static_cast<uint8_t*>(talloc_size(pipe.memory(), kEnumBytes));
    uint32_t needed = 0, count = 0;
    svcctl_EnumServicesStatusW r{};
    r.in.handle = manager.get();
    r.in.type = kWin32Services;
    r.in.state = SERVICE_STATE_ALL;
    r.in.offered = kEnumBytes;
    r.in.resume_handle = &resume;
    r.out.service = buffer;
    r.out.needed = &needed;
    r.out.services_returned = &count;
    r.out.resume_handle = &resume;
    pipe.call(NDR_SVCCTL_ENUMSERVICESSTATUSW, &r);
    const uint32_t result = W_ERROR_V(r.out.result);
    if (result != 0 && result != kMoreData) pipe.check(result);
    // The entries point into the buffer by offsets from its start.
    DATA_BLOB blob = data_blob_const(buffer, kEnumBytes);
    ndr_pull* pull = ndr_pull_init_blob(&blob, pipe.memory());
    auto* entries = talloc_array(pipe.memory(), ENUM_SERVICE_STATUSW, count);
    if (!pull || !entries ||
        ndr_pull_ENUM_SERVICE_STATUSW_array(pull, count, entries) != NDR_ERR_SUCCESS)
        pipe.check(13);  // ERROR_INVALID_DATA
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(stateOf(text(entries[i].service_name), text(entries[i].display_name),
                              entries[i].status));
    // A server that says more follows but hands nothing would be asked forever.
    return result == 0 || count == 0;
}

ServiceConfig configOf(const QUERY_SERVICE_CONFIG& c) {
    ServiceConfig out;
    out.type = static_cast<int32_t>(c.service_type);
    out.startType = static_cast<int32_t>(c.start_type);
    out.errorControl = static_cast<int32_t>(c.error_control);
    out.path = text(c.executablepath);
    out.loadOrderGroup = text(c.loadordergroup);
    // The list comes as one text, its names separated by slashes.
    for (const QString& d : text(c.dependencies).split(u'/', Qt::SkipEmptyParts))
        out.dependencies.append(d);
    out.startName = text(c.startname);
    out.displayName = text(c.displayname);
    return out;
}

}  // namespace

std::vector<ServiceState> enumServices(const ldap::DomainPtr& domain, const QString& host) {
    auto services = std::make_shared<std::vector<ServiceState>>();
    const QByteArray machine = host.toUtf8();
    withPipe(domain, host, Interface::ServiceControl, [services, machine](Pipe& pipe) {
        Handle manager(pipe);
        openManager(pipe, manager, machine);
        uint32_t resume = 0;
        while (!readBlock(pipe, manager, resume, *services)) {
        }
    });
    return *services;
}

ServiceDetails queryService(const ldap::DomainPtr& domain, const QString& host,
                            const QString& name) {
    auto details = std::make_shared<ServiceDetails>();
    const QByteArray machine = host.toUtf8();
    const QByteArray service = name.toUtf8();
    withPipe(domain, host, Interface::ServiceControl, [details, machine, service](Pipe& pipe) {
        Handle manager(pipe), handle(pipe);
        openManager(pipe, manager, machine);
        openService(pipe, manager, handle, service, kQueryConfig | kQueryStatus);
        SERVICE_STATUS status{};
        svcctl_QueryServiceStatus s{};
        s.in.handle = handle.get();
        s.out.service_status = &status;
        pipe.call(NDR_SVCCTL_QUERYSERVICESTATUS, &s);
        pipe.check(W_ERROR_V(s.out.result));
        QUERY_SERVICE_CONFIG config{};
        uint32_t needed = 0;
        svcctl_QueryServiceConfigW c{};
        c.in.handle = handle.get();
        c.in.offered = kConfigBytes;
        c.out.query = &config;
        c.out.needed = &needed;
        pipe.call(NDR_SVCCTL_QUERYSERVICECONFIGW, &c);
        pipe.check(W_ERROR_V(c.out.result));
        details->config = configOf(config);
        details->state = stateOf(QString::fromUtf8(service), details->config.displayName, status);
    });
    return *details;
}

void controlService(const ldap::DomainPtr& domain, const QString& host, const QString& name,
                    ServiceControl control) {
    const QByteArray machine = host.toUtf8();
    const QByteArray service = name.toUtf8();
    withPipe(domain, host, Interface::ServiceControl, [machine, service, control](Pipe& pipe) {
        Handle manager(pipe), handle(pipe);
        openManager(pipe, manager, machine);
        const uint32_t access = control == ServiceControl::Start  ? kStart
                                : control == ServiceControl::Stop ? kStop
                                                                  : kPauseContinue;
        openService(pipe, manager, handle, service, access | kQueryStatus);
        if (control == ServiceControl::Start) {
            svcctl_StartServiceW r{};
            r.in.handle = handle.get();
            pipe.call(NDR_SVCCTL_STARTSERVICEW, &r);
            pipe.check(W_ERROR_V(r.out.result));
            return;
        }
        SERVICE_STATUS status{};
        svcctl_ControlService r{};
        r.in.handle = handle.get();
        r.in.control = control == ServiceControl::Stop    ? SVCCTL_CONTROL_STOP
                       : control == ServiceControl::Pause ? SVCCTL_CONTROL_PAUSE
                                                          : SVCCTL_CONTROL_CONTINUE;
        r.out.service_status = &status;
        pipe.call(NDR_SVCCTL_CONTROLSERVICE, &r);
        pipe.check(W_ERROR_V(r.out.result));
    });
}

}  // namespace platform::rpc

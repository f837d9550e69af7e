#include "platform/adsi/rpc/Sessions.h"

#include <memory>

#include "platform/adsi/rpc/RpcPipe.h"
#include "platform/adsi/rpc/SessionCalls.h"

extern "C" {
extern const struct ndr_interface_table ndr_table_srvsvc;
}

namespace platform::rpc {

namespace {

constexpr uint32_t kMoreData = 234;

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// One answer of the enumeration into out; false when the server has more.
bool readBlock(Pipe& pipe, const QByteArray& unc, uint32_t& resume, std::vector<SessionInfo>& out) {
    srvsvc::NetSessCtr1 sessions{};
    srvsvc::NetSessInfoCtr info{};
    info.level = 1;
    info.ctr.ctr1 = &sessions;
    uint32_t total = 0;
    srvsvc::NetSessEnum r{};
    r.in.server_unc = unc.constData();
    r.in.info_ctr = &info;
    r.in.max_buffer = UINT32_MAX;
    r.in.resume_handle = &resume;
    r.out.info_ctr = &info;
    r.out.totalentries = &total;
    r.out.resume_handle = &resume;
    pipe.call(srvsvc::kNetSessEnum, &r);
    const uint32_t result = W_ERROR_V(r.out.result);
    if (result != 0 && result != kMoreData) pipe.check(result);
    const srvsvc::NetSessCtr1* got = info.level == 1 ? info.ctr.ctr1 : nullptr;
    for (uint32_t i = 0; got && got->array && i < got->count; ++i) {
        const srvsvc::NetSessInfo1& s = got->array[i];
        QString client = text(s.client);
        if (client.startsWith(QLatin1String("\\\\"))) client = client.mid(2);
        out.push_back({client, text(s.user), static_cast<int32_t>(s.time),
                       static_cast<int32_t>(s.idle_time)});
    }
    // A server that says more follows but hands nothing would be asked forever.
    return result == 0 || !got || got->count == 0;
}

}  // namespace

std::vector<SessionInfo> enumSessions(const ldap::DomainPtr& domain, const QString& host) {
    auto sessions = std::make_shared<std::vector<SessionInfo>>();
    const QByteArray unc = QByteArrayLiteral("\\\\") + host.toUtf8();
    withPipe(domain, host, Interface::ServerService, [sessions, unc](Pipe& pipe) {
        uint32_t resume = 0;
        while (!readBlock(pipe, unc, resume, *sessions)) {
        }
    });
    return *sessions;
}

SessionCallLayout sessionCallLayout() {
    const ndr_interface_call& call = ndr_table_srvsvc.calls[srvsvc::kNetSessEnum];
    return {call.name, call.struct_size, sizeof(srvsvc::NetSessEnum)};
}

}  // namespace platform::rpc

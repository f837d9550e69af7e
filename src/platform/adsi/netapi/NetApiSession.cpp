#include "platform/adsi/netapi/NetApiSession.h"

// libnetapi's header uses the C fixed-width and boolean types without including them.
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/netapi/NetApiThread.h"

namespace platform::netapi {

using directory::DirError;
namespace err = directory::err;

namespace {

// Bytes the server may send in one block: about two thousand names.
constexpr uint32_t kBlockBytes = 65536;

libnetapi_ctx* context() {
    // The library keeps one context for the process (made anew after a lost connection), and
    // hands it out again while it lasts.
    libnetapi_ctx* ctx = nullptr;
    if (libnetapi_init(&ctx) != 0 || !ctx)
        throw DirError(err::E_FAIL, QStringLiteral("The Samba network library cannot start."));
    return ctx;
}

struct Secret {
    QByteArray bytes;
    explicit Secret(QByteArray b) : bytes(std::move(b)) {}
    ~Secret() { bytes.fill('\0'); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
};

}  // namespace

QByteArray prepareCall(const realdomain::DomainSettings& settings) {
    libnetapi_ctx* ctx = context();
    if (settings.auth == realdomain::Authentication::Kerberos) {
        libnetapi_set_use_ccache(ctx);
        // Without a password the library would prompt for one.
        libnetapi_set_password(ctx, "");
    } else {
        QByteArray password = ldap::readPasswordFile(settings.passwordFile);
        libnetapi_set_username(ctx, settings.bindUser.toUtf8().constData());
        libnetapi_set_password(ctx, password.constData());
        password.fill('\0');
    }
    return settings.controller.toUtf8();
}

PendingCall::PendingCall(const ldap::DomainPtr& domain, const QString& server,
                         std::function<uint32_t(const char*)> calls)
    : m_server(server), m_timeoutSeconds(domain->settings().timeoutSeconds) {
    domain->trustController();
    const realdomain::DomainSettings& settings = domain->settings();
    const bool kerberos = settings.auth == realdomain::Authentication::Kerberos;
    // The password is read here, so that a refused file fails the caller at once; it is
    // wiped when the call is done (a call may be made twice, on a fresh connection).
    auto password = std::make_shared<Secret>(
        kerberos ? QByteArray() : ldap::readPasswordFile(settings.passwordFile));
    const QByteArray user = settings.bindUser.toUtf8();
    const QByteArray host = server.toUtf8();
    m_result = post([kerberos, password, user, host, calls = std::move(calls)](libnetapi_ctx* ctx) {
        if (kerberos) {
            libnetapi_set_use_ccache(ctx);
            // Without a password the library would prompt for one.
            libnetapi_set_password(ctx, "");
        } else {
            libnetapi_set_username(ctx, user.constData());
            libnetapi_set_password(ctx, password->bytes.constData());
        }
        return calls(host.constData());
    });
}

uint32_t PendingCall::wait() {
    const CallResult r = waitFor(m_result, m_server, m_timeoutSeconds);
    if (r.status == 0 || r.status == kMoreData) return r.status;
    throw DirError(
        err::fromWin32(r.status),
        QStringLiteral("%1 (%2)").arg(
            r.text.isEmpty() ? QStringLiteral("The network call failed.") : r.text, m_server));
}

uint32_t callServer(const ldap::DomainPtr& domain, const QString& server,
                    std::function<uint32_t(const char*)> calls) {
    return PendingCall(domain, server, std::move(calls)).wait();
}

void UserNameCursor::request(uint32_t resume) {
    m_coming = std::make_shared<Block>();
    m_coming->resume = resume;
    m_next.emplace(
        m_domain, m_domain->settings().controller, [block = m_coming](const char* server) {
            uint8_t* buffer = nullptr;
            uint32_t read = 0, total = 0;
            const uint32_t status = NetUserEnum(server, 0, FILTER_NORMAL_ACCOUNT, &buffer,
                                                kBlockBytes, &read, &total, &block->resume);
            const auto* users = reinterpret_cast<const USER_INFO_0*>(buffer);
            for (uint32_t i = 0; users && i < read && (status == 0 || status == kMoreData); ++i) {
                if (users[i].usri0_name)
                    block->names.append(QString::fromUtf8(users[i].usri0_name));
            }
            if (buffer) NetApiBufferFree(buffer);
            return status;
        });
}

bool UserNameCursor::next(QString& name) {
    while (m_at >= m_block->names.size()) {
        if (!m_next) {
            if (m_started) return false;
            m_started = true;
            request(0);
        }
        PendingCall call = std::move(*m_next);
        m_next.reset();
        const uint32_t status = call.wait();  // a failed block ends the listing
        m_block = m_coming;
        m_at = 0;
        if (status == kMoreData) request(m_block->resume);
    }
    name = m_block->names[m_at++];
    return true;
}

QString controllerName(const ldap::DomainPtr& domain) {
    const realdomain::DomainSettings& s = domain->settings();
    auto name = std::make_shared<QString>();
    const QByteArray domainName = s.netbiosName.toUtf8();
    callServer(domain, s.controller, [name, domainName](const char* server) {
        uint8_t* buffer = nullptr;
        const uint32_t status = NetGetDCName(server, domainName.constData(), &buffer);
        if (status == 0 && buffer) *name = QString::fromUtf8(reinterpret_cast<const char*>(buffer));
        if (buffer) NetApiBufferFree(buffer);
        return status;
    });
    if (name->startsWith(QLatin1String("\\\\"))) return name->mid(2);
    return *name;
}

}  // namespace platform::netapi

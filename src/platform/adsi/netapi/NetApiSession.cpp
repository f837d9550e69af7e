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

constexpr uint32_t kMoreData = 234;
// Bytes the server may send in one block: a few hundred names.
constexpr uint32_t kBlockBytes = 16384;

libnetapi_ctx* context() {
    // The library keeps one context for the process.
    static libnetapi_ctx* ctx = [] {
        libnetapi_ctx* c = nullptr;
        return libnetapi_init(&c) == 0 ? c : nullptr;
    }();
    if (!ctx)
        throw DirError(err::E_FAIL, QStringLiteral("The Samba network library cannot start."));
    return ctx;
}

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

uint32_t callServer(const realdomain::DomainSettings& settings, const QString& server,
                    std::function<uint32_t(const char*)> calls) {
    const bool kerberos = settings.auth == realdomain::Authentication::Kerberos;
    // The password is read here, so that a refused file fails the caller at once.
    auto password = std::make_shared<QByteArray>(
        kerberos ? QByteArray() : ldap::readPasswordFile(settings.passwordFile));
    const QByteArray user = settings.bindUser.toUtf8();
    const QByteArray host = server.toUtf8();
    const CallResult r =
        runBounded(server, settings.timeoutSeconds,
                   [kerberos, password, user, host, calls = std::move(calls)](libnetapi_ctx* ctx) {
                       if (kerberos) {
                           libnetapi_set_use_ccache(ctx);
                           // Without a password the library would prompt for one.
                           libnetapi_set_password(ctx, "");
                       } else {
                           libnetapi_set_username(ctx, user.constData());
                           libnetapi_set_password(ctx, password->constData());
                           password->fill('\0');
                       }
                       return calls(host.constData());
                   });
    if (r.status == 0 || r.status == kMoreData) return r.status;
    throw DirError(
        err::fromWin32(r.status),
        QStringLiteral("%1 (%2)").arg(
            r.text.isEmpty() ? QStringLiteral("The network call failed.") : r.text, server));
}

void UserNameCursor::fetch() {
    auto block = std::make_shared<QStringList>();
    auto resume = std::make_shared<uint32_t>(m_resume);
    const realdomain::DomainSettings& s = m_domain->settings();
    const uint32_t status = callServer(s, s.controller, [block, resume](const char* server) {
        uint8_t* buffer = nullptr;
        uint32_t read = 0, total = 0;
        const uint32_t status = NetUserEnum(server, 0, FILTER_NORMAL_ACCOUNT, &buffer, kBlockBytes,
                                            &read, &total, resume.get());
        const auto* users = reinterpret_cast<const USER_INFO_0*>(buffer);
        for (uint32_t i = 0; users && i < read && (status == 0 || status == kMoreData); ++i) {
            if (users[i].usri0_name) block->append(QString::fromUtf8(users[i].usri0_name));
        }
        if (buffer) NetApiBufferFree(buffer);
        return status;
    });
    m_block = block;
    m_at = 0;
    m_resume = *resume;
    m_more = status == kMoreData;
}

bool UserNameCursor::next(QString& name) {
    while (m_at >= m_block->size()) {
        if (!m_more) return false;
        m_more = false;  // a failed block ends the listing
        fetch();
    }
    name = (*m_block)[m_at++];
    return true;
}

QString controllerName(const ldap::DomainPtr& domain) {
    const realdomain::DomainSettings& s = domain->settings();
    auto name = std::make_shared<QString>();
    const QByteArray domainName = s.netbiosName.toUtf8();
    callServer(s, s.controller, [name, domainName](const char* server) {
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

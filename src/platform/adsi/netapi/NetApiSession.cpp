#include "platform/adsi/netapi/NetApiSession.h"

// libnetapi's header uses the C fixed-width and boolean types without including them.
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/PasswordFile.h"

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

void checkStatus(uint32_t status, const realdomain::DomainSettings& settings) {
    if (status == 0) return;
    const char* text = libnetapi_get_error_string(context(), static_cast<NET_API_STATUS>(status));
    throw DirError(err::fromWin32(status),
                   QStringLiteral("%1 (%2)").arg(
                       text ? QString::fromUtf8(text) : QStringLiteral("The network call failed."),
                       settings.controller));
}

void UserNameCursor::fetch() {
    const realdomain::DomainSettings& s = m_domain->settings();
    const QByteArray server = prepareCall(s);
    uint8_t* buffer = nullptr;
    uint32_t read = 0, total = 0;
    const uint32_t status = NetUserEnum(server.constData(), 0, FILTER_NORMAL_ACCOUNT, &buffer,
                                        kBlockBytes, &read, &total, &m_resume);
    m_block.clear();
    m_at = 0;
    if (status != 0 && status != kMoreData) {
        if (buffer) NetApiBufferFree(buffer);
        m_more = false;
        checkStatus(status, s);
    }
    const auto* users = reinterpret_cast<const USER_INFO_0*>(buffer);
    for (uint32_t i = 0; users && i < read; ++i) {
        if (users[i].usri0_name) m_block.append(QString::fromUtf8(users[i].usri0_name));
    }
    if (buffer) NetApiBufferFree(buffer);
    m_more = status == kMoreData;
}

bool UserNameCursor::next(QString& name) {
    while (m_at >= m_block.size()) {
        if (!m_more) return false;
        fetch();
    }
    name = m_block[m_at++];
    return true;
}

QString controllerName(const ldap::DomainPtr& domain) {
    const realdomain::DomainSettings& s = domain->settings();
    const QByteArray server = prepareCall(s);
    uint8_t* buffer = nullptr;
    const uint32_t status =
        NetGetDCName(server.constData(), s.netbiosName.toUtf8().constData(), &buffer);
    QString name = status == 0 && buffer ? QString::fromUtf8(reinterpret_cast<const char*>(buffer))
                                         : QString();
    if (buffer) NetApiBufferFree(buffer);
    checkStatus(status, s);
    if (name.startsWith(QLatin1String("\\\\"))) name = name.mid(2);
    return name;
}

}  // namespace platform::netapi

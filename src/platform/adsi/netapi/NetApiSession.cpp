#include "platform/adsi/netapi/NetApiSession.h"

// libnetapi's header uses the C fixed-width and boolean types without including them.
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include <algorithm>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/LdapConnection.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/netapi/NetApiThread.h"

namespace platform::netapi {

using directory::DirError;
namespace err = directory::err;

namespace {

// Bytes the server may send in one block: about seventeen thousand names. Each block costs a
// round trip and a hand-over between threads, more than reading a block while the next one
// comes saves.
constexpr uint32_t kBlockBytes = 1 << 20;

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
    const realdomain::DomainSettings& settings = domain->settings();
    const bool kerberos = settings.auth == realdomain::Authentication::Kerberos;
    ldap::startDirectoryLibrary();
    startLibrary();
    // Nothing goes out before the controller is proved the domain's and the directory's
    // sign-in is done: a wrong password then fails here, once, and is not sent again by the
    // call (each sign-in with it counts against the account's lockout threshold). A Kerberos
    // sign-in must come first anyway, as both would store their tickets in one cache at once.
    domain->trustController();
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

// Can be called once per object, since waitFor takes the result out of the future.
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

bool unreachable(const DirError& e) {
    // Not found on the network, refused, unreachable, timed out, cut off, no logon server,
    // and the library's "could not complete" for a server whose IPC$ share it cannot reach
    // (which it gives for a refused sign-in too: the next controller then refuses it as well).
    static constexpr uint32_t kStatuses[] = {53, 1225, 1231, 1232, 121, 64, 59, 1311, 1722, 1003};
    for (uint32_t status : kStatuses) {
        if (e.number() == err::fromWin32(status)) return true;
    }
    return false;
}

namespace {

// After a call that timed out, the library's thread stays with it until the library gives
// up; the call on the next controller waits behind it, so it gets that long too.
constexpr int kLibraryLimitSeconds = 25;

// The controller is passed over, by the directory connection too, which the calls follow.
// True when another controller is left to try (after the library is free again).
bool passOver(const ldap::DomainPtr& domain, const realdomain::Controller& server,
              const DirError& e, size_t attempt) {
    domain->controllers().passOver(server.uri);
    const bool more = attempt < domain->controllers().count();
    if (!more) return false;
    if (domain->connection().reached().uri == server.uri) domain->connection().leave();
    if (e.number() == err::E_BAD_NETPATH) drain(kLibraryLimitSeconds);
    return true;
}

// The controller the domain's directory connection reached (and checked): the network
// calls go to the same one.
realdomain::Controller checkedController(const ldap::DomainPtr& domain) {
    // The network library starts while the controller is checked, after the directory's
    // library, whose loading of plugins would hold it up.
    ldap::startDirectoryLibrary();
    startLibrary();
    domain->secureController();
    return domain->connection().reached();
}

// A block's names are let go on the library's thread, where they were made: ten thousand
// frees need not hold up the caller at the end of a listing.
void letGo(std::shared_ptr<UserNameCursor::Block>&& block) {
    if (!block || block->names.isEmpty()) return;
    post([block = std::move(block)](libnetapi_ctx*) mutable {
        block.reset();
        return uint32_t(0);
    });
}

quint64 fingerprint(const QString& name) {
    return qHash(name.toLower(), size_t(0x9e3779b97f4a7c15ULL));
}

}  // namespace

uint32_t callController(const ldap::DomainPtr& domain,
                        std::function<uint32_t(const char* server)> calls) {
    for (size_t attempt = 1;; ++attempt) {
        const realdomain::Controller server = checkedController(domain);
        try {
            return callServer(domain, server.host, calls);
        } catch (const DirError& e) {
            if (!unreachable(e) || !passOver(domain, server, e, attempt)) throw;
        }
    }
}

void UserNameCursor::request(uint32_t resume) {
    m_coming = std::make_shared<Block>();
    m_coming->resume = resume;
    m_next.emplace(m_domain, m_server.host, [block = m_coming](const char* server) {
        uint8_t* buffer = nullptr;
        uint32_t read = 0, total = 0;
        const uint32_t status = NetUserEnum(server, 0, FILTER_NORMAL_ACCOUNT, &buffer, kBlockBytes,
                                            &read, &total, &block->resume);
        const auto* users = reinterpret_cast<const USER_INFO_0*>(buffer);
        for (uint32_t i = 0; users && i < read && (status == 0 || status == kMoreData); ++i) {
            if (users[i].usri0_name) block->names.append(QString::fromUtf8(users[i].usri0_name));
        }
        if (buffer) NetApiBufferFree(buffer);
        return status;
    });
}

bool UserNameCursor::next(QString& name) {
    for (size_t attempt = 1;; ++attempt) {
        try {
            return nextOnce(name);
        } catch (const DirError& e) {
            if (!unreachable(e) || !passOver(m_domain, m_server, e, attempt)) throw;
            startAgain();
        }
    }
}

UserNameCursor::~UserNameCursor() {
    letGo(std::move(m_block));
}

void UserNameCursor::startAgain() {
    m_next.reset();
    letGo(std::move(m_block));
    m_block = std::make_shared<Block>();
    m_at = 0;
    m_started = false;
    std::sort(m_handedOut.begin(), m_handedOut.end());
    m_sorted = m_handedOut.size();
}

bool UserNameCursor::nextOnce(QString& name) {
    for (;;) {
        if (!nextName(name)) return false;
        if (!m_several) return true;
        const quint64 f = fingerprint(name);
        const auto sorted = m_handedOut.begin() + qsizetype(m_sorted);
        if (m_sorted > 0 && std::binary_search(m_handedOut.begin(), sorted, f)) continue;
        m_handedOut.push_back(f);
        return true;
    }
}

bool UserNameCursor::nextName(QString& name) {
    while (m_at >= m_block->names.size()) {
        if (!m_next) {
            if (m_started) return false;
            m_started = true;
            m_server = checkedController(m_domain);
            m_several = m_domain->controllers().count() > 1;
            request(0);
        }
        PendingCall call = std::move(*m_next);
        m_next.reset();
        const uint32_t status = call.wait();  // a failed block ends the listing
        letGo(std::move(m_block));
        m_block = std::move(m_coming);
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
    callController(domain, [name, domainName](const char* server) {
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

#include "platform/adsi/rpc/RpcPipe.h"

#include "platform/adsi/rpc/SambaRpc.h"

extern "C" {
#include <gen_ndr/ndr_svcctl.h>
extern const struct ndr_interface_table ndr_table_srvsvc;
}

#include <memory>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/netapi/NetApiThread.h"

namespace platform::rpc {

using directory::DirError;
namespace err = directory::err;

namespace {

constexpr uint32_t kIoTimeout = 0xC00000B5;  // NT_STATUS_IO_TIMEOUT

// Win32 numbers of a sign-in the server refused; any other failure to connect means the
// server was not reached.
bool signInRefused(uint32_t werror) {
    switch (werror) {
        case 5:     // ERROR_ACCESS_DENIED
        case 1326:  // ERROR_LOGON_FAILURE
        case 1327:  // ERROR_ACCOUNT_RESTRICTION
        case 1330:  // ERROR_PASSWORD_EXPIRED
        case 1331:  // ERROR_ACCOUNT_DISABLED
        case 1907:  // ERROR_PASSWORD_MUST_CHANGE
        case 1909:  // ERROR_ACCOUNT_LOCKED_OUT
            return true;
        default:
            return false;
    }
}

QString words(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

[[noreturn]] void connectFailed(NTSTATUS status, const QString& host, bool kerberos) {
    const uint32_t werror = W_ERROR_V(ntstatus_to_werror(status));
    const QString said = words(get_friendly_nt_error_msg(status));
    if (signInRefused(werror)) {
        QString text = QStringLiteral("%1 (%2)").arg(said, host);
        if (kerberos)
            text += QStringLiteral(" Check that you hold a valid Kerberos ticket (kinit).");
        throw DirError(err::fromWin32(werror), text);
    }
    throw DirError(err::E_BAD_NETPATH,
                   QStringLiteral("The server %1 cannot be reached: %2").arg(host, said));
}

// The library keeps its settings once for the process, on its thread; nothing is read from
// the machine's Samba configuration beyond its defaults.
loadparm_context* settingsOfThread() {
    static loadparm_context* lp = [] {
        dcerpc_init();
        return loadparm_init_global(true);
    }();
    if (!lp) throw DirError(err::E_FAIL, QStringLiteral("The Samba RPC library cannot start."));
    return lp;
}

cli_credentials* credentials(TALLOC_CTX* memory, loadparm_context* lp, bool kerberos,
                             const QByteArray& user, const QByteArray& password) {
    cli_credentials* c = cli_credentials_init(memory);
    cli_credentials_set_conf(c, lp);
    if (kerberos) {
        cli_credentials_set_kerberos_state(c, CRED_USE_KERBEROS_REQUIRED, CRED_SPECIFIED);
        // Without a password the library could ask for one on the terminal, where a window's
        // user would never see the question.
        cli_credentials_set_password(c, "", CRED_GUESS_ENV);
        const char* error = nullptr;
        // The default credentials cache, as kinit left it.
        enum credentials_obtained obtained = CRED_UNINITIALISED;
        // A cache without a ticket leaves the principal unknown: the sign-in could not work.
        if (cli_credentials_set_ccache(c, lp, nullptr, CRED_SPECIFIED, &error) != 0 ||
            !cli_credentials_get_principal_and_obtained(c, memory, &obtained) ||
            obtained < CRED_SPECIFIED)
            throw DirError(err::fromWin32(1326),
                           QStringLiteral("No Kerberos ticket can be used (%1); sign in with "
                                          "kinit first.")
                               .arg(words(error)));
    } else {
        cli_credentials_parse_string(c, user.constData(), CRED_SPECIFIED);
        cli_credentials_set_password(c, password.constData(), CRED_SPECIFIED);
        // A password sign-in goes to the server itself, without a ticket from the KDC.
        cli_credentials_set_kerberos_state(c, CRED_USE_KERBEROS_DISABLED, CRED_SPECIFIED);
    }
    return c;
}

const ndr_interface_table* tableOf(Interface which) {
    return which == Interface::ServiceControl ? &ndr_table_svcctl : &ndr_table_srvsvc;
}

// The host goes into a binding string, where brackets and commas would add options of its
// own: only a host name or an address passes.
void checkHost(const QString& host) {
    for (QChar c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u'_' &&
            c != u':')
            throw DirError(err::E_BAD_NETPATH,
                           QStringLiteral("\"%1\" is no host name.").arg(host.left(80)));
    }
}

struct Memory {
    TALLOC_CTX* ctx = talloc_new(nullptr);
    ~Memory() { talloc_free(ctx); }
};

}  // namespace

void Pipe::call(uint32_t opnum, void* request) {
    const NTSTATUS status = dcerpc_binding_handle_call(
        static_cast<dcerpc_binding_handle*>(m_handle), nullptr, m_table, opnum, m_memory, request);
    if (NT_STATUS_IS_OK(status)) return;
    if (NT_STATUS_V(status) == kIoTimeout)
        throw DirError(err::E_BAD_NETPATH,
                       QStringLiteral("The server %1 did not answer in time.").arg(m_host));
    const uint32_t werror = W_ERROR_V(ntstatus_to_werror(status));
    throw DirError(err::fromWin32(werror),
                   QStringLiteral("%1 (%2)").arg(words(get_friendly_nt_error_msg(status)), m_host));
}

void Pipe::check(uint32_t werror) const {
    if (werror != 0) refuse(werror, m_host);
}

void refuse(uint32_t werror, const QString& host) {
    WERROR w;
    W_ERROR_V(w) = werror;
    throw DirError(err::fromWin32(werror),
                   QStringLiteral("%1 (%2)").arg(words(get_friendly_werror_msg(w)), host));
}

void withPipe(const ldap::DomainPtr& domain, const QString& host, Interface which,
              std::function<void(Pipe&)> calls) {
    checkHost(host);
    domain->trustController();
    const realdomain::DomainSettings& settings = domain->settings();
    const bool kerberos = settings.auth == realdomain::Authentication::Kerberos;
    // The password is read here, so that a refused file fails the caller at once.
    auto password = std::make_shared<QByteArray>(
        kerberos ? QByteArray() : ldap::readPasswordFile(settings.passwordFile));
    const QByteArray user = settings.bindUser.toUtf8();
    const QByteArray binding = QByteArrayLiteral("ncacn_np:") + host.toUtf8();
    const uint32_t timeout = static_cast<uint32_t>(settings.timeoutSeconds);
    std::future<netapi::CallResult> done =
        netapi::post([=, calls = std::move(calls)](libnetapi_ctx*) -> uint32_t {
            Memory memory;
            loadparm_context* lp = settingsOfThread();
            cli_credentials* c = credentials(memory.ctx, lp, kerberos, user, *password);
            password->fill('\0');
            tevent_context* events = tevent_context_init(memory.ctx);
            dcerpc_pipe* pipe = nullptr;
            const NTSTATUS status = dcerpc_pipe_connect(memory.ctx, &pipe, binding.constData(),
                                                        tableOf(which), c, events, lp);
            if (!NT_STATUS_IS_OK(status)) connectFailed(status, host, kerberos);
            // Each request ends by itself once the time-out has passed.
            dcerpc_binding_handle_set_timeout(pipe->binding_handle, timeout);
            Pipe p(pipe->binding_handle, memory.ctx, host);
            p.m_table = tableOf(which);
            calls(p);
            return 0;
        });
    netapi::waitFor(done, host, settings.timeoutSeconds);
}

}  // namespace platform::rpc

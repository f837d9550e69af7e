#pragma once
// A DCE/RPC pipe to an interface of a real domain's server, over SMB (the server's named
// pipe), signed in as the domain's settings say: the user's Kerberos ticket or the account
// and password file of the configuration. Each use connects, runs its calls and closes; the
// calls run on the network library's thread and the caller waits at most the domain's
// time-out, as every other call of the backend does.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/adsi/ldap/RealDomain.h"

struct ndr_interface_table;

namespace platform::rpc {

enum class Interface { ServiceControl, ServerService };

class Pipe {
  public:
    Pipe(void* handle, void* memory, QString host)
        : m_handle(handle), m_memory(memory), m_host(std::move(host)) {}
    // Sends the request (the generated structure of the call opnum), whose answer the pipe's
    // memory holds until the use ends. Throws DirError when the request does not get through.
    void call(uint32_t opnum, void* request);
    // Throws DirError with the server's number and words for a refusal (a WERROR other than
    // 0); the text names the server.
    void check(uint32_t werror) const;
    void* memory() const { return m_memory; }
    const QString& host() const { return m_host; }

  private:
    void* m_handle;  // dcerpc_binding_handle
    void* m_memory;  // talloc context of this use
    QString m_host;
    const ndr_interface_table* m_table = nullptr;
    friend void withPipe(const ldap::DomainPtr&, const QString&, Interface,
                         std::function<void(Pipe&)>);
};

// Connects to the interface of host and hands the pipe to calls; throws DirError for a
// server that cannot be reached or refuses the sign-in, or has not answered in time. As the
// other network calls, nothing goes out before the domain's directory connection has checked
// the controller (its certificate, the sign-in): that failure is thrown instead. calls
// must own what they touch (capture by value or shared_ptr): after a time-out it runs on,
// and what it produces is dropped.
void withPipe(const ldap::DomainPtr& domain, const QString& host, Interface which,
              std::function<void(Pipe&)> calls);

// The Win32 number of a refusal (WERROR) as the directory's error, with the server's words.
[[noreturn]] void refuse(uint32_t werror, const QString& host);

}  // namespace platform::rpc

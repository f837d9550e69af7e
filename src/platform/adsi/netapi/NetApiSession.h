#pragma once
// Samba's libnetapi, signed in as a real domain's settings say (the user's Kerberos ticket
// or the account and password file of the configuration), with its status codes turned into
// the directory's error numbers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "directory/DirError.h"
#include "directory/IADs.h"
#include "platform/adsi/ldap/RealDomain.h"
#include "platform/adsi/netapi/NetApiThread.h"

namespace platform::netapi {

// Prepares the library for a call to the domain's controller made on this thread (for
// measurements against the library itself); returns the server name to pass. Throws
// DirError when the library cannot start or the password file is refused.
QByteArray prepareCall(const realdomain::DomainSettings& settings);

// Runs calls against server (its name is handed to them) on the library's own thread, signed
// in as the domain's settings say, and waits at most the domain's time-out. Returns the
// status of the calls, which is 0 or, when more may follow, ERROR_MORE_DATA; throws
// DirError(fromWin32(status)) with the library's text for any other, DirError(E_BAD_NETPATH)
// when the server has not answered in time. The calls must own what they touch. Nothing goes
// out before the domain's directory connection has checked the controller's certificate and
// signed in (a wrong password is tried once, there): the failure of either is thrown instead.
uint32_t callServer(const ldap::DomainPtr& domain, const QString& server,
                    std::function<uint32_t(const char* server)> calls);

// True when the failure says the server did not answer or refused: another controller may.
bool unreachable(const directory::DirError& e);

// callServer on the domain's controllers: one that cannot be reached is passed over for the
// next. calls may run more than once, so they must start afresh each time.
uint32_t callController(const ldap::DomainPtr& domain,
                        std::function<uint32_t(const char* server)> calls);

// A call of callServer's kind on its way: it runs while the caller does something else.
class PendingCall {
  public:
    PendingCall(const ldap::DomainPtr& domain, const QString& server,
                std::function<uint32_t(const char* server)> calls);
    // As callServer's result; the time-out counts from here.
    uint32_t wait();

  private:
    std::future<CallResult> m_result;
    QString m_server;
    int m_timeoutSeconds;
};

// The logon names of the domain's normal user accounts, in the server's order, a block at a
// time (NetUserEnum at level 0: names only, the fastest listing the server has). The next
// block is asked for as soon as one arrives, so that the server works while the caller
// reads. A controller that stops answering midway has the listing start again on the next
// one, passing over the names already handed out.
class UserNameCursor {
  public:
    explicit UserNameCursor(ldap::DomainPtr domain) : m_domain(std::move(domain)) {}
    ~UserNameCursor();
    UserNameCursor(const UserNameCursor&) = delete;
    UserNameCursor& operator=(const UserNameCursor&) = delete;
    // The next name; false at the end.
    bool next(QString& name);

    struct Block {
        QStringList names;
        uint32_t resume = 0;
    };

  private:
    bool nextOnce(QString& name);
    bool nextName(QString& name);
    void request(uint32_t resume);
    void startAgain();

    ldap::DomainPtr m_domain;
    realdomain::Controller m_server;   // the controller the listing goes to
    std::vector<quint64> m_handedOut;  // fingerprints, with several controllers
    size_t m_sorted = 0;               // those of earlier attempts, sorted
    bool m_several = false;            // fingerprints are kept only with several controllers
    std::shared_ptr<Block> m_block = std::make_shared<Block>();
    std::shared_ptr<Block> m_coming;
    std::optional<PendingCall> m_next;
    qsizetype m_at = 0;
    bool m_started = false;
};

// The name of the domain's controller (NetGetDCName), without the leading "\\".
QString controllerName(const ldap::DomainPtr& domain);

}  // namespace platform::netapi

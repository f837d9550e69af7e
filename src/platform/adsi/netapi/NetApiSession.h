#pragma once
// Samba's libnetapi, signed in as a real domain's settings say (the user's Kerberos ticket
// or the account and password file of the configuration), with its status codes turned into
// the directory's error numbers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "directory/IADs.h"
#include "platform/adsi/ldap/RealDomain.h"

namespace platform::netapi {

// Prepares the library for a call to the domain's controller made on this thread (for
// measurements against the library itself); returns the server name to pass. Throws
// DirError when the library cannot start or the password file is refused.
QByteArray prepareCall(const realdomain::DomainSettings& settings);

// Runs calls against server (its name is handed to them) on the library's own thread, signed
// in as the domain's settings say, and waits at most the domain's time-out. Returns the
// status of the calls, which is 0 or, when more may follow, ERROR_MORE_DATA; throws
// DirError(fromWin32(status)) with the library's text for any other, DirError(E_BAD_NETPATH)
// when the server has not answered in time. The calls must own what they touch.
uint32_t callServer(const realdomain::DomainSettings& settings, const QString& server,
                    std::function<uint32_t(const char* server)> calls);

// The logon names of the domain's normal user accounts, in the server's order, a block at a
// time (NetUserEnum at level 0: names only, the fastest listing the server has).
class UserNameCursor {
  public:
    explicit UserNameCursor(ldap::DomainPtr domain) : m_domain(std::move(domain)) {}
    // The next name; false at the end.
    bool next(QString& name);

  private:
    void fetch();

    ldap::DomainPtr m_domain;
    std::shared_ptr<QStringList> m_block = std::make_shared<QStringList>();
    qsizetype m_at = 0;
    uint32_t m_resume = 0;
    bool m_more = true;
};

// The name of the domain's controller (NetGetDCName), without the leading "\\".
QString controllerName(const ldap::DomainPtr& domain);

}  // namespace platform::netapi

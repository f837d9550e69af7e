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

// Prepares the library for a call to the domain's controller; returns the server name to
// pass. Throws DirError when the library cannot start or the password file is refused.
QByteArray prepareCall(const realdomain::DomainSettings& settings);
// Throws DirError(fromWin32(status)) with the library's text for a status other than 0.
void checkStatus(uint32_t status, const realdomain::DomainSettings& settings);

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
    QStringList m_block;
    qsizetype m_at = 0;
    uint32_t m_resume = 0;
    bool m_more = true;
};

// The name of the domain's controller (NetGetDCName), without the leading "\\".
QString controllerName(const ldap::DomainPtr& domain);

}  // namespace platform::netapi

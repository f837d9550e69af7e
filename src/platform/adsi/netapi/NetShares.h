#pragma once
// The file shares of a real domain's server through libnetapi's NetShare calls.
#include <QString>
#include <vector>

#include "platform/adsi/ldap/RealDomain.h"

namespace platform::netapi {

struct ShareInfo {
    QString name;
    QString path;
    QString remark;
    int32_t maxUses = -1;  // -1: no limit
    int32_t currentUses = 0;
    bool disk = true;  // a folder share, not a printer or IPC share
};

// The host the calls of a computer go to: the configured controller for the domain
// controller, else the computer's DNS name in the domain.
QString serverOf(const ldap::DomainPtr& domain, const QString& computer);

std::vector<ShareInfo> enumShares(const ldap::DomainPtr& domain, const QString& server);
ShareInfo shareInfo(const ldap::DomainPtr& domain, const QString& server, const QString& name);
void addShare(const ldap::DomainPtr& domain, const QString& server, const ShareInfo& share);
void setShare(const ldap::DomainPtr& domain, const QString& server, const ShareInfo& share);
void deleteShare(const ldap::DomainPtr& domain, const QString& server, const QString& name);

struct OpenFile {
    uint32_t id = 0;
    QString path;
    QString user;
    int32_t locks = 0;
};
// The files users hold open on the server (NetFileEnum at level 3).
std::vector<OpenFile> enumOpenFiles(const ldap::DomainPtr& domain, const QString& server);

}  // namespace platform::netapi

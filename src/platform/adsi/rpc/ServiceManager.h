#pragma once
// The service controller of a real domain's computer over its service-control interface:
// the services with their state, one service's configuration, and the requests to start,
// stop, pause and continue one. A refusal comes back as the server's own number.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/adsi/ldap/RealDomain.h"

namespace platform::rpc {

struct ServiceState {
    QString name;
    QString displayName;
    int32_t type = 0;   // as the status reports it
    int32_t state = 0;  // 1 stopped ... 7 paused
    int32_t controlsAccepted = 0;
};

struct ServiceConfig {
    int32_t type = 0;  // as the configuration records it
    int32_t startType = 0;
    int32_t errorControl = 0;
    QString path;
    QString loadOrderGroup;
    QStringList dependencies;
    QString startName;
    QString displayName;
};

struct ServiceDetails {
    ServiceState state;
    ServiceConfig config;
};

enum class ServiceControl { Start, Stop, Pause, Continue };

// Every service of the computer, drivers left out, in the server's order.
std::vector<ServiceState> enumServices(const ldap::DomainPtr& domain, const QString& host);
// One service's state and configuration; the server's number when it has none of that name.
ServiceDetails queryService(const ldap::DomainPtr& domain, const QString& host,
                            const QString& name);
void controlService(const ldap::DomainPtr& domain, const QString& host, const QString& name,
                    ServiceControl control);

}  // namespace platform::rpc

#pragma once
// What runs on a real domain's computer besides its shares: its services and print queues,
// asked of the computer itself. Where this backend cannot ask for them, every call fails
// with a description that says so, which the windows show as they show every failure.
#include <QString>
#include <memory>

#include "directory/IADs.h"
#include "platform/adsi/netapi/NtFileShare.h"

namespace platform::netapi {

std::unique_ptr<directory::Enumerator> listServices(const ServerRef& server);
directory::ObjectPtr openService(const ServerRef& server, const QString& name);

std::unique_ptr<directory::Enumerator> listPrintQueues(const ServerRef& server);
directory::ObjectPtr openPrintQueue(const ServerRef& server, const QString& name);

}  // namespace platform::netapi

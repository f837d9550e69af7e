#pragma once
// What runs on a real domain's computer besides its shares: its services and print queues,
// as the WinNT namespace shows them ("WinNT://DOMAIN/COMPUTER/name,Service" or ",PrintQueue"),
// asked of the computer itself. Services come from its service controller (NtService.cpp):
// the state with the listing, the configuration when a property of it is first asked for,
// and Start, Stop, Pause and Continue sent to the controller. Print queues and the jobs they
// hold come from its print scheduler (NtPrintQueue.cpp), which takes Pause, Resume and Purge.
// A failure (no such service, a refusal, no answer) comes with the server's number and a
// description, which the windows show as they show every failure.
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

#pragma once
// The print queues of a real domain's computer and the jobs they hold, as the WinNT
// namespace shows them ("WinNT://DOMAIN/COMPUTER/queue,PrintQueue"), served by the computer's
// print scheduler: Pause, Resume and Purge go to the scheduler.
#include "directory/IADs.h"
#include "platform/adsi/netapi/NtFileShare.h"

namespace platform::netapi {

std::unique_ptr<directory::Enumerator> listRealPrintQueues(const ServerRef& server);
directory::ObjectPtr openRealPrintQueue(const ServerRef& server, const QString& name);

}  // namespace platform::netapi

#pragma once
// The services of a real domain's computer as the WinNT namespace shows them
// ("WinNT://DOMAIN/COMPUTER/name,Service"), served by its service controller: the state comes
// with the listing, the configuration is read when a property of it is first asked for, and
// Start, Stop, Pause and Continue go to the controller.
#include "directory/IADs.h"
#include "platform/adsi/netapi/NtFileShare.h"

namespace platform::netapi {

std::unique_ptr<directory::Enumerator> listRealServices(const ServerRef& server);
directory::ObjectPtr openRealService(const ServerRef& server, const QString& name);

}  // namespace platform::netapi

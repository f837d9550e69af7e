/*
 * Refuses every request for a computer's services or print queues with E_NOT_SUPPORTED, without
 * contacting the computer. The four functions share one helper that throws, so callers get an
 * exception, never an empty list or a null object.
 */
#include "platform/adsi/netapi/ComputerData.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::netapi {

using directory::DirError;
using directory::ObjectPtr;
namespace err = directory::err;

namespace {

// Being noreturn, it lets the callers end without a return value.
[[noreturn]] void cannotRead(const char* what, const ServerRef& server) {
    throw DirError(err::E_NOT_SUPPORTED,
                   QStringLiteral("The %1 of the computer %2 cannot be read from here.")
                       .arg(QLatin1String(what), server.computer));
}

}  // namespace

std::unique_ptr<directory::Enumerator> listServices(const ServerRef& server) {
    cannotRead("services", server);
}

ObjectPtr openService(const ServerRef& server, const QString&) {
    cannotRead("services", server);
}

std::unique_ptr<directory::Enumerator> listPrintQueues(const ServerRef& server) {
    cannotRead("print queues", server);
}

ObjectPtr openPrintQueue(const ServerRef& server, const QString&) {
    cannotRead("print queues", server);
}

}  // namespace platform::netapi

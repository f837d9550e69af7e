#pragma once
// The management (WMI) data the embedded network keeps per computer: instances of classes
// such as "Win32_OperatingSystem", each a list of named properties in the order stored.
#include <QList>
#include <QString>

#include "directory/Variant.h"

namespace platform::embedded {

struct ManagementProperty {
    QString name;
    directory::Variant value;
};
using ManagementInstance = QList<ManagementProperty>;

// The instances of className on the computer named computerName (any case). An empty user
// means the caller's own identity. Throws DirError: E_RPC_SERVER_UNAVAILABLE for a computer
// the network does not have, WBEM_E_ACCESS_DENIED when the computer demands credentials and
// none or wrong ones were given, WBEM_E_INVALID_CLASS for a class it does not hold.
QList<ManagementInstance> managementInstances(const QString& computerName, const QString& className,
                                              const QString& user = QString(),
                                              const QString& password = QString());

}  // namespace platform::embedded

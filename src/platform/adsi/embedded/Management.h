#pragma once
// The management (WMI) data the embedded network keeps per computer: instances of classes
// such as "Win32_OperatingSystem", each a list of named properties in the order of their names.
// A remote caller reads them only with the name and password of an administrator of the
// computer or of its domain.
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

#include "directory/Variant.h"

namespace platform::embedded {

class Network;

struct ManagementProperty {
    QString name;
    directory::Variant value;
    // Not 0 when the stored value cannot be read: the error its read fails with.
    int32_t error = 0;
};
using ManagementInstance = QList<ManagementProperty>;

// A logged-on management connection to one computer of the network. It keeps the computer,
// never the password it was opened with.
class ManagementConnection {
  public:
    // Opens the connection to the computer named computerName (any case). An empty user means
    // the caller's own identity, which no computer of the network knows. Throws DirError:
    // E_RPC_SERVER_UNAVAILABLE for a computer the network does not have or that keeps no
    // management data, WBEM_E_ACCESS_DENIED when the credentials are missing or wrong or the
    // account is no administrator there.
    static ManagementConnection open(const QString& computerName, const QString& user,
                                     const QString& password);

    // The instances of className, read from the store at each call. Throws DirError:
    // WBEM_E_INVALID_CLASS for a class the computer does not hold, E_RPC_SERVER_UNAVAILABLE
    // when the computer has gone from the network since.
    QList<ManagementInstance> instances(const QString& className) const;

  private:
    ManagementConnection(std::shared_ptr<Network> net, int64_t computer);
    std::shared_ptr<Network> m_net;
    int64_t m_computer;
};

// Opens a connection and reads one class through it.
QList<ManagementInstance> managementInstances(const QString& computerName, const QString& className,
                                              const QString& user = QString(),
                                              const QString& password = QString());

}  // namespace platform::embedded

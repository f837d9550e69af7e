#pragma once
// The service operations of the Services window: lists the services of one computer, reads
// one service's configuration and state into the public fields, and starts, stops, pauses
// or continues a service. Every call works on the computer of the snapshot the window was
// handed with its list, never on whatever the main window has chosen since.
#include <QString>
#include <cstdint>

#include "core/HandOver.h"
#include "directory/IADs.h"
#include "services/ServiceNames.h"
#include "ui/ListBox.h"

// The request SetServiceStatus takes; any other value requests nothing.
enum eServiceState : int32_t {
    ServiceStart = 1,
    ServiceStop = 2,
    ServicePause = 3,
    ServiceContinue = 4,
};

class cServices {
  public:
    // Every call works on the snapshot's NtComputer, the WinNT container of the computer the
    // window lists; nullptr when none was bound.
    explicit cServices(core::Snapshot xi_typSnapshot = {});

    // Adds one entry per service (its display name, else its short name) with its number in
    // the new name array as item data; the list is not cleared first. The names are unused.
    void EnumServices(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                      const QString& xi_strComputerName, services::ServiceNames& xio_vntNames);

    // Reads the service into the fields below. False after a message, when the computer or
    // the service cannot be reached; properties that cannot be read keep their placeholders.
    bool ServiceInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                     const QString& xi_strServiceName);

    // Sends the request (an eServiceState); true when the service accepted it. The names of
    // domain and computer are unused.
    bool SetServiceStatus(const QString& xi_strDomainName, const QString& xi_strComputerName,
                          const QString& xi_strServiceName, int32_t xi_typServiceState);

    // The service ServiceInfo read last.
    QString ServiceName;
    QString OrderGroup;
    QString HostName;
    QString StartType;
    QString Dependencies;
    QString ServiceType;
    QString ErrorControl;
    QString ServiceAcctName;
    QString ServiceAcctPath;
    QString StartupParms;
    QString Status;
    int32_t StatusNum = 0;
    QString ADsPath;
    QString ADsClass;
    QString DisplayName;
    QString GUID;
    QString HostComputer;
    QString LoadOrderGroup;
    QString Path;
    QString Version;

  private:
    void ClearServiceInfo();
    void readProperties(const directory::ObjectPtr& service);
    void readCodes(const directory::ObjectPtr& service);

    core::Snapshot m_snapshot;
    // The error number of the last control request; 0 when it succeeded.
    int32_t m_lngLastError = 0;
};

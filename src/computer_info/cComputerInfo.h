#pragma once
// Reads what the directory tells about one computer: a few properties of its directory
// object, the sessions open on its file server and the resources they hold. Read-only; the
// fields keep the last computer read until the next ComputerInfo.
#include <QString>
#include <cstdint>

#include "core/HandOver.h"
#include "directory/Variant.h"
#include "ui/ListBox.h"

class cComputerInfo {
  public:
    // The choice the window was handed: its NtComputer, the WinNT container of the computer,
    // is what the session and resource lists of an LDAP domain read; nullptr when none was
    // chosen.
    explicit cComputerInfo(core::Snapshot xi_typSnapshot = {});

    // Reads the properties into the fields; one that cannot be read leaves its field empty.
    // A failure to bind the computer (directory::DirError) reaches the caller, the fields
    // cleared. xi_blnIsDomain is not used: the computer itself is read.
    void ComputerInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                      bool xi_blnIsDomain);
    // Clear the list and add one entry per session, or per open resource, of the computer's
    // file server. A failure to reach the file server or its collection reaches the caller;
    // the list keeps what was added before it. xi_blnIsDomain is not used.
    void EnumSessions(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                      const QString& xi_strComputerName, bool xi_blnIsDomain);
    void EnumResources(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                       const QString& xi_strComputerName, bool xi_blnIsDomain);

    QString ProcessorCount;
    QString Processor;
    QString OS;
    QString OS_Version;
    QString Owner;
    QString Division;
    QString ADsClass;
    QString ADsPath;
    // The fields below are part of the record but no directory read fills them.
    QString ComputerID;
    QString Department;
    QString Description;
    QString Location;
    QString Model;
    QString ComputerName;
    QString NetAddress;
    QString PrimaryUser;
    QString Role;
    QString Site;
    int32_t MemorySize = 0;
    int32_t StorageCapacity = 0;

  private:
    void ClearComputerInfo();
    directory::ObjectPtr FileService(const QString& xi_strDomainName,
                                     const QString& xi_strComputerName);

    core::Snapshot m_snapshot;
};

#pragma once
// The print-job operations of the Printers window: lists the jobs waiting in one queue of
// the computer the window was handed and reads one job into the public fields.
#include <QString>
#include <cstdint>

#include "core/HandOver.h"
#include "directory/Variant.h"
#include "ui/ListBox.h"

class cPrintJobs {
  public:
    // Every operation reads the WinNT container of the computer in the choice its window was
    // handed; the names passed to the operations never choose a computer.
    explicit cPrintJobs(core::Snapshot xi_typSnapshot = {})
        : m_snapshot(std::move(xi_typSnapshot)) {}

    // The queue of that name in the container, or nullptr when it cannot be had.
    directory::ObjectPtr PrintQueueOps(const QString& xi_strPrinterName,
                                       const directory::ObjectPtr& xio_objComputer) const;
    // Clears the list and adds one entry per job of the queue (see printers::PrintJobEntry);
    // a job whose description or name cannot be read is left out.
    void EnumPrintJobs(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                       const QString& xi_strComputerName, bool xi_blnIsDomain,
                       const QString& xi_strPrinterName);
    // Reads the first job of the queue whose name is xi_strPrintJobName into the fields
    // below. Names that both read as whole numbers match by value ("07" is job 7), others
    // by their text, ignoring case. No matching job leaves the fields cleared.
    void PrintJobInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                      const QString& xi_strPrinterQueueName, const QString& xi_strPrintJobName,
                      bool xi_blnIsDomain);

    // The job read last.
    QString PrintJobName;
    QString PrintJobDesc;
    QString HostPrintQueue;
    QString PrintJobNotify;
    QString PrintJobTimeSubmitted;
    QString PrintJobUser;
    QString ADsPath;
    QString ADsClass;
    QString PrintStatusText;
    int32_t PrintStatus = 0;
    int32_t PrintJobPriority = 0;
    int32_t PrintJobSize = 0;
    int32_t PrintJobTotalPages = 0;

  private:
    void ClearPrintJobInfo();
    void readJob(const directory::ObjectPtr& job, const QString& requestedName);

    core::Snapshot m_snapshot;
};

#pragma once
// The print-queue operations of the Printers window: lists the queues of the computer the
// window was handed and reads one queue's settings and state into the public fields.
#include <QString>
#include <cstdint>

#include "core/HandOver.h"
#include "directory/Variant.h"
#include "ui/ListBox.h"

class cPrinters {
  public:
    // Every operation reads the WinNT container of the computer in the choice its window was
    // handed; the names passed to the operations never choose a computer.
    explicit cPrinters(core::Snapshot xi_typSnapshot = {})
        : m_snapshot(std::move(xi_typSnapshot)) {}

    // Clears the list and adds the name of each print queue, in the container's order.
    void EnumPrinters(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                      const QString& xi_strComputerName, bool xi_blnIsDomain);
    // Reads the queue into the fields below; a queue that cannot be bound leaves them cleared
    // and a property that cannot be read leaves its field empty or 0.
    void PrinterInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                     const QString& xi_strPrinterName, bool xi_blnIsDomain);

    // The queue read last.
    QString PrintQueueName;
    QString PrintQueueDesc;
    QString PrintQueuePath;
    QString ADsPath;
    QString ADsClass;
    QString PrintStatusText;
    QString BannerPage;
    QString Location;
    QString Model;
    QString PrintDevices;
    QString PrintProcessor;
    QString StartTime;
    QString UntilTime;
    QString PrintDataType;
    int32_t PrintStatus = 0;
    int32_t Priority = 0;
    int32_t DefaultJobPriority = 0;

  private:
    void ClearPrinterInfo(const QString& xi_strPrinterName);
    void readQueue(const directory::ObjectPtr& queue);

    core::Snapshot m_snapshot;
};

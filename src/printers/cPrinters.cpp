#include "printers/cPrinters.h"

#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/TypedViews.h"
#include "printers/DateTimeText.h"
#include "printers/PrintSteps.h"
#include "ui/Services.h"

using directory::DirError;
using directory::ObjectPtr;
using printers::quietly;

void cPrinters::EnumPrinters(ui::ListBox& xio_ctrlListBox, const QString& /*xi_strDomainName*/,
                             const QString& xi_strComputerName, bool /*xi_blnIsDomain*/) {
    xio_ctrlListBox.Clear();
    if (!m_snapshot.NtComputer) return printers::showNoComputer(xi_strComputerName);
    try {
        // Left set on the container afterwards: every listing from it sets its own first.
        m_snapshot.NtComputer->SetFilter({printers::kPrintQueueClass});
    } catch (const DirError& e) {
        ui::msgBox(QStringLiteral("Error: ") + e.description());
        return;
    }
    printers::forEachObject(
        m_snapshot.NtComputer,
        [&](const ObjectPtr& queue) {
            quietly([&] { xio_ctrlListBox.AddItem(queue->Name()); });
            return true;
        },
        printers::EmptyWalkFailure::Shown);
}

void cPrinters::ClearPrinterInfo(const QString& xi_strPrinterName) {
    core::Snapshot snapshot = std::move(m_snapshot);
    *this = cPrinters();
    m_snapshot = std::move(snapshot);
    PrintQueueName = xi_strPrinterName;
}

void cPrinters::PrinterInfo(const QString& /*xi_strDomainName*/,
                            const QString& /*xi_strComputerName*/, const QString& xi_strPrinterName,
                            bool /*xi_blnIsDomain*/) {
    ClearPrinterInfo(xi_strPrinterName);
    // A queue that cannot be bound shows nothing here: listing its jobs next reports it.
    ObjectPtr queue;
    if (m_snapshot.NtComputer)
        quietly([&] {
            queue = m_snapshot.NtComputer->GetObject(printers::kPrintQueueClass, xi_strPrinterName);
        });
    if (queue) readQueue(queue);
}

void cPrinters::readQueue(const ObjectPtr& queue) {
    const directory::IADsPrintQueue q(queue);
    quietly([&] { PrintQueueName = queue->Name(); });
    quietly([&] { PrintQueueDesc = q.Description().toText(); });
    quietly([&] { PrintQueuePath = q.PrinterPath().toText(); });
    quietly([&] { ADsPath = queue->ADsPath(); });
    quietly([&] { ADsClass = queue->Class(); });
    quietly([&] { PrintDataType = q.Datatype().toText(); });
    quietly([&] { PrintStatus = queue->GetProperty(QStringLiteral("Status")).toInt32(); });
    // A status that cannot be read stays 0, which reads as no problems.
    PrintStatusText = modMain::PrinterStatusText(PrintStatus);
    quietly([&] { BannerPage = q.BannerPage().toText(); });
    quietly([&] { DefaultJobPriority = q.DefaultJobPriority().toInt32(); });
    quietly([&] { Location = q.Location().toText(); });
    quietly([&] { Model = q.Model().toText(); });
    // Several devices make a list, which has no single text: the field stays empty then.
    quietly([&] { PrintDevices = q.PrintDevices().toText(); });
    quietly([&] { PrintProcessor = q.PrintProcessor().toText(); });
    quietly([&] { Priority = q.Priority().toInt32(); });
    quietly([&] { StartTime = printers::DateTimeText(q.StartTime()); });
    quietly([&] { UntilTime = printers::DateTimeText(q.UntilTime()); });
}

#include "printers/cPrintJobs.h"

#include <optional>

#include "core/modMain.h"
#include "directory/TypedViews.h"
#include "printers/DateTimeText.h"
#include "printers/JobEntry.h"
#include "printers/PrintSteps.h"
#include "ui/Services.h"

using directory::ObjectPtr;
using directory::Variant;
using printers::quietly;

namespace {

// A conversion that throws DirError is swallowed by quietly before the assignment, so the result
// stays empty and means "not a number".
std::optional<int32_t> wholeNumber(const QString& name) {
    std::optional<int32_t> number;
    quietly([&] { number = Variant(name).toInt32(); });
    return number;
}

// A job's name against the one asked for. Job numbers are compared as numbers; a name that
// is no number must not fall back to some other job, so it matches its own text alone.
bool sameJob(const QString& jobName, const QString& wanted) {
    const std::optional<int32_t> jobNumber = wholeNumber(jobName);
    const std::optional<int32_t> wantedNumber = wholeNumber(wanted);
    // Both sides must be numbers: "07" and "7" are equal here, but "7" against "Report" goes on to
    // the text comparison and fails.
    if (jobNumber && wantedNumber) return *jobNumber == *wantedNumber;
    return jobName.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Gives nullptr when the collection cannot be read; both callers then return without a message.
ObjectPtr jobsOf(const ObjectPtr& queue) {
    ObjectPtr jobs;
    quietly([&] { jobs = directory::IADsPrintQueue(queue).PrintJobs().toObject(); });
    return jobs;
}

}  // namespace

ObjectPtr cPrintJobs::PrintQueueOps(const QString& xi_strPrinterName,
                                    const ObjectPtr& xio_objComputer) const {
    // Stays null both without a computer and when the lookup fails, so callers that want to tell
    // the two apart check the computer first.
    ObjectPtr queue;
    if (xio_objComputer)
        quietly([&] {
            queue = xio_objComputer->GetObject(printers::kPrintQueueClass, xi_strPrinterName);
        });
    return queue;
}

void cPrintJobs::EnumPrintJobs(ui::ListBox& xio_ctrlListBox, const QString& /*xi_strDomainName*/,
                               const QString& xi_strComputerName, bool /*xi_blnIsDomain*/,
                               const QString& xi_strPrinterName) {
    // Cleared before the checks, so that a failure leaves an empty list and not the jobs of
    // another queue.
    xio_ctrlListBox.Clear();
    if (!m_snapshot.NtComputer) return printers::showNoComputer(xi_strComputerName);
    const ObjectPtr queue = PrintQueueOps(xi_strPrinterName, m_snapshot.NtComputer);
    if (!queue)
        return ui::msgBox(QStringLiteral("Could not get the Print Queue object for the printer, ") +
                          xi_strPrinterName);
    const ObjectPtr jobs = jobsOf(queue);
    if (!jobs) return;
    printers::forEachObject(jobs, [&](const ObjectPtr& job) {
        quietly([&] {
            // Description and name are both read before AddItem runs, so a failure in either adds
            // no half-filled entry.
            const QString description = directory::IADsPrintJob(job).Description().toText();
            xio_ctrlListBox.AddItem(printers::PrintJobEntry(description, job->Name()));
        });
        // Goes on even after a job that could not be read, so one bad job does not hide those
        // behind it.
        return true;
    });
}

void cPrintJobs::ClearPrintJobInfo() {
    core::Snapshot snapshot = std::move(m_snapshot);
    *this = cPrintJobs();
    m_snapshot = std::move(snapshot);
}

void cPrintJobs::PrintJobInfo(const QString& /*xi_strDomainName*/,
                              const QString& xi_strComputerName,
                              const QString& xi_strPrinterQueueName,
                              const QString& xi_strPrintJobName, bool /*xi_blnIsDomain*/) {
    ClearPrintJobInfo();
    if (!m_snapshot.NtComputer) return printers::showNoComputer(xi_strComputerName);
    const ObjectPtr queue = PrintQueueOps(xi_strPrinterQueueName, m_snapshot.NtComputer);
    if (!queue)
        return ui::msgBox(
            QStringLiteral("Could not get the Print Queue object for the Print Queue, ") +
            xi_strPrinterQueueName);
    const ObjectPtr jobs = jobsOf(queue);
    if (!jobs) return;
    // The first job that matches is read, and the search ends there.
    printers::forEachObject(jobs, [&](const ObjectPtr& job) {
        // Stays false when the name cannot be read, so the search passes over that job to the
        // next.
        bool found = false;
        quietly([&] { found = sameJob(job->Name(), xi_strPrintJobName); });
        if (found) readJob(job, xi_strPrintJobName);
        return !found;
    });
}

void cPrintJobs::readJob(const ObjectPtr& job, const QString& requestedName) {
    const directory::IADsPrintJob j(job);
    // Keeps the name as it was asked for: a request for "07" that finds job "7" stores "07".
    PrintJobName = requestedName;
    // Each property has its own quietly, so one that fails keeps its cleared value and the reads
    // after it still run.
    quietly([&] { PrintJobDesc = j.Description().toText(); });
    quietly([&] { HostPrintQueue = j.HostPrintQueue().toText(); });
    quietly([&] { PrintJobNotify = j.Notify().toText(); });
    quietly([&] { PrintJobTimeSubmitted = printers::DateTimeText(j.TimeSubmitted()); });
    quietly([&] { PrintJobUser = j.User().toText(); });
    quietly([&] { ADsPath = job->ADsPath(); });
    quietly([&] { ADsClass = job->Class(); });
    quietly([&] { PrintJobPriority = j.Priority().toInt32(); });
    quietly([&] { PrintJobSize = j.Size().toInt32(); });
    quietly([&] { PrintJobTotalPages = j.TotalPages().toInt32(); });
    quietly([&] { PrintStatus = j.Status().toInt32(); });
    // Unlike a queue's, a job status that cannot be read gets no sentence: the text is taken
    // from a second read of the status, not from the field's 0.
    quietly([&] { PrintStatusText = modMain::PrinterStatusText(j.Status().toInt32()); });
}

#include "printers/frmPrinters.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "browse/gui/SingleWindow.h"
#include "printers/JobEntry.h"
#include "printers/cPrintJobs.h"
#include "printers/cPrinters.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/ListView.h"
#include "ui/gui/QtListBox.h"
#include "ui/gui/ValueLabel.h"

namespace {

// QPointer turns null by itself when the window is destroyed, so the slot never holds a dangling
// pointer.
QPointer<frmPrinters>& instanceSlot() {
    static QPointer<frmPrinters> slot;
    return slot;
}

using ui::showValue;

QString selectedText(const ui::ListView* list) {
    return list->selectedText();
}

}  // namespace

// The order of the last three calls matters: arranging and connecting use the control pointers
// that buildControls sets.
frmPrinters::frmPrinters(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("frmPrinters"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Printers On:"));
    buildControls();
    arrangeControls();
    connectHandlers();
}

// Defined here because the header only forward-declares cPrinters and cPrintJobs, and unique_ptr
// needs the complete types to delete them.
frmPrinters::~frmPrinters() = default;

frmPrinters& frmPrinters::open(QWidget* owner, const core::HandOver& handOver) {
    return browse::openSingleWindow(instanceSlot(), owner, handOver);
}

frmPrinters* frmPrinters::current() {
    return instanceSlot().data();
}

void frmPrinters::setHandOver(const core::HandOver& handOver) {
    m_handOver = handOver;
    m_useDomain = handOver.UseDomain.value_or(false);
    m_computerName = handOver.ComputerName;
    m_domainName = handOver.DomainName;
}

void frmPrinters::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loads only when nothing is loaded, so a repeated show event, as after minimising, does not
    // list again.
    if (!m_printers) ui::guard([this] { Form_Load(); });
}

void frmPrinters::closeEvent(QCloseEvent* event) {
    // Dropping the operation objects makes listsAChoice false and lets the next show load afresh.
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmPrinters::keyPressEvent(QKeyEvent* event) {
    // Close is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

void frmPrinters::Form_Load() {
    ListHandedChoice();
}

void frmPrinters::Form_Unload() {
    m_printers.reset();
    m_printJobs.reset();
}

void frmPrinters::ListHandedChoice() {
    setWindowTitle(QStringLiteral("Printers On: ") + m_computerName);
    // Both objects are made before the list is filled, because choosing a queue uses the two of
    // them together.
    m_printers = std::make_unique<cPrinters>(m_handOver.snapshot);
    m_printJobs = std::make_unique<cPrintJobs>(m_handOver.snapshot);
    // Nothing read from the computer listed before may stay on show beside the new one.
    lstPrintJobs->clear();
    ClearLabels();
    FillPrinterList();
    // Selecting the first row leads through the chosen signal to lstPrinters_Click, which fills
    // the labels and the job list. With no queues the labels stay blank.
    if (lstPrinters->count() > 0) lstPrinters->setCurrentRow(0);
}

void frmPrinters::ClearLabels() {
    for (QLabel* label :
         {lblDescription, lblPath, lblStatus, lblLocation, lblModel, lblDevices, lblProcessors,
          lblStartTime, lblUntilTime, lblADsPath, lblADsClass, lblHostQueue, lblNotify,
          lblTimeSubmitted, lblJobUser, lblJobPriority, lblJobSize, lblTotalPages})
        showValue(label, QString());
}

void frmPrinters::FillPrinterList() {
    ui::QtListBox list(lstPrinters);
    m_printers->EnumPrinters(list, m_domainName, m_computerName, m_useDomain);
}

QString frmPrinters::SelectedPrinterName() const {
    return selectedText(lstPrinters);
}

QString frmPrinters::SelectedPrintJobName() const {
    // An entry such as "Report   [-12-]" gives "12"; with nothing selected the name is empty.
    return printers::PrintJobNameOf(selectedText(lstPrintJobs));
}

void frmPrinters::lstPrinters_Click() {
    if (!m_printers || lstPrinters->selectedRow() < 0) return;
    const QString name = SelectedPrinterName();
    m_printers->PrinterInfo(m_domainName, m_computerName, name, m_useDomain);
    const cPrinters& queue = *m_printers;
    showValue(lblDescription, queue.PrintQueueDesc);
    showValue(lblPath, queue.PrintQueuePath);
    showValue(lblStatus, queue.PrintStatusText);
    showValue(lblLocation, queue.Location);
    showValue(lblModel, queue.Model);
    showValue(lblDevices, queue.PrintDevices);
    showValue(lblProcessors, queue.PrintProcessor + QStringLiteral("   [DataType: ") +
                                 queue.PrintDataType + QStringLiteral("]"));
    showValue(lblStartTime, queue.StartTime);
    showValue(lblUntilTime, queue.UntilTime);
    showValue(lblADsPath, queue.ADsPath);
    showValue(lblADsClass, queue.ADsClass);
    // The job list follows the queue; the job labels keep the job read last.
    ui::QtListBox jobs(lstPrintJobs);
    m_printJobs->EnumPrintJobs(jobs, m_domainName, m_computerName, m_useDomain, name);
}

void frmPrinters::lstPrintJobs_Click() {
    if (!m_printJobs || lstPrintJobs->selectedRow() < 0) return;
    m_printJobs->PrintJobInfo(m_domainName, m_computerName, SelectedPrinterName(),
                              SelectedPrintJobName(), m_useDomain);
    const cPrintJobs& job = *m_printJobs;
    showValue(lblHostQueue, job.HostPrintQueue);
    showValue(lblNotify, job.PrintJobNotify);
    showValue(lblTimeSubmitted, job.PrintJobTimeSubmitted);
    showValue(lblJobUser, job.PrintJobUser);
    showValue(lblJobPriority, QString::number(job.PrintJobPriority));
    showValue(lblJobSize, QString::number(job.PrintJobSize));
    showValue(lblTotalPages, QString::number(job.PrintJobTotalPages));
}

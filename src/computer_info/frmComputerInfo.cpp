#include "computer_info/frmComputerInfo.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "browse/gui/SingleWindow.h"
#include "computer_info/ReadSteps.h"
#include "computer_info/cComputerInfo.h"
#include "computer_info/gui/Look.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListView.h"
#include "ui/gui/QtListBox.h"

using computer_info::captionFor;
using ui::named;

namespace {

const QString kCaptionFor = QStringLiteral("Computer Info For: ");

// A QPointer turns null by itself when the window is deleted on close, so the next open() builds a
// new one instead of using a dangling pointer.
QPointer<frmComputerInfo>& instanceSlot() {
    static QPointer<frmComputerInfo> slot;
    return slot;
}

}  // namespace

frmComputerInfo::frmComputerInfo(QWidget* owner) : QWidget(owner) {
    named(this, QStringLiteral("frmComputerInfo"));
    setWindowTitle(QStringLiteral("Computer Info"));
    buildControls();
    arrangeControls();
    ui::applyFixedFrame(this);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// Defined here, where cComputerInfo is complete; in the header, which only declares it, the
// unique_ptr could not delete it.
frmComputerInfo::~frmComputerInfo() = default;

frmComputerInfo& frmComputerInfo::open(QWidget* owner, const core::HandOver& handOver) {
    return browse::openSingleWindow(instanceSlot(), owner, handOver);
}

frmComputerInfo* frmComputerInfo::current() {
    return instanceSlot().data();
}

void frmComputerInfo::setHandOver(const core::HandOver& handOver) {
    m_handOver = handOver;
    m_useDomain = handOver.UseDomain.value_or(false);
    m_computerName = handOver.ComputerName;
    m_domainName = handOver.DomainName;
}

void frmComputerInfo::buildControls() {
    lstSessions = named(new ui::ListView(this), QStringLiteral("lstSessions"));
    lstResources = named(new ui::ListView(this), QStringLiteral("lstResources"));
    for (ui::ListView* list : {lstSessions, lstResources}) {
        list->setUniformItemSizes(true);
        list->setFixedHeight(110);
        list->setMinimumWidth(560);
    }
    lblProcessor = computer_info::valueLabel(QStringLiteral("lblProcessor"), this);
    lblProcessorCount = computer_info::valueLabel(QStringLiteral("lblProcessorCount"), this);
    lblOS = computer_info::valueLabel(QStringLiteral("lblOS"), this);
    lblOS_Version = computer_info::valueLabel(QStringLiteral("lblOS_Version"), this);
    lblOwner = computer_info::valueLabel(QStringLiteral("lblOwner"), this);
    lblDivision = computer_info::valueLabel(QStringLiteral("lblDivision"), this);
    lblADsClass = computer_info::valueLabel(QStringLiteral("lblADsClass"), this);
    lblADsPath = computer_info::valueLabel(QStringLiteral("lblADsPath"), this);
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
}

void frmComputerInfo::arrangeControls() {
    auto* grid = new QGridLayout(this);
    // The lists span all four columns; below them captions sit in columns 0 and 2 and values in 1
    // and 3.
    grid->addWidget(captionFor(QStringLiteral("Sessions:"), lstSessions, this), 0, 0, 1, 4);
    grid->addWidget(lstSessions, 1, 0, 1, 4);
    grid->addWidget(captionFor(QStringLiteral("Resources:"), lstResources, this), 2, 0, 1, 4);
    grid->addWidget(lstResources, 3, 0, 1, 4);
    using computer_info::addCaptioned;
    addCaptioned(grid, 4, 0, captionFor(QStringLiteral("Processor:"), lblProcessor, this),
                 lblProcessor);
    addCaptioned(grid, 4, 2,
                 captionFor(QStringLiteral("Processor Count:"), lblProcessorCount, this),
                 lblProcessorCount);
    addCaptioned(grid, 5, 0, captionFor(QStringLiteral("Operating Sys:"), lblOS, this), lblOS);
    addCaptioned(grid, 5, 2, captionFor(QStringLiteral("OS Version:"), lblOS_Version, this),
                 lblOS_Version);
    const std::pair<const char*, QLabel*> rows[] = {{"Owner:", lblOwner},
                                                    {"Division:", lblDivision},
                                                    {"ADs Class:", lblADsClass},
                                                    {"ADs Path:", lblADsPath}};
    // The four rows of the table take 6 to 9, which leaves row 10 for the Close button; a row
    // added to the table moves it down.
    int row = 6;
    for (const auto& [text, value] : rows)
        addCaptioned(grid, row++, 0, captionFor(QString::fromLatin1(text), value, this), value, 3);
    grid->addWidget(cmdClose, row, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void frmComputerInfo::keyPressEvent(QKeyEvent* event) {
    // Close is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

void frmComputerInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events also come when a minimised window is restored, so the read is tied to m_info
    // being unset.
    if (!m_info) ui::guard([this] { Form_Load(); });
}

void frmComputerInfo::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmComputerInfo::Form_Load() {
    setWindowTitle(kCaptionFor + m_computerName);
    m_info = std::make_unique<cComputerInfo>(m_handOver.snapshot);
    ShowComputerInfo();
}

void frmComputerInfo::Form_Unload() {
    // Dropping the reader marks the window as not loaded, so another show would read again.
    m_info.reset();
}

void frmComputerInfo::ShowComputerInfo() {
    ui::WaitCursor wait(this);
    setWindowTitle(kCaptionFor + m_computerName);
    // These adapters let cComputerInfo fill the widgets through ui::ListBox without knowing Qt's
    // list class.
    ui::QtListBox sessions(lstSessions);
    ui::QtListBox resources(lstResources);
    // The steps run in this order and before the call returns, so capturing locals by reference
    // holds; showFields has to follow ComputerInfo, whose results it shows.
    computer_info::runReportingOnce({
        [&] { m_info->ComputerInfo(m_domainName, m_computerName, m_useDomain); },
        // Shown after a failed read too, whose fields it cleared.
        [&] { showFields(); },
        [&] { m_info->EnumSessions(sessions, m_domainName, m_computerName, m_useDomain); },
        [&] { m_info->EnumResources(resources, m_domainName, m_computerName, m_useDomain); },
    });
}

void frmComputerInfo::showFields() {
    computer_info::showValue(lblProcessor, m_info->Processor);
    computer_info::showValue(lblProcessorCount, m_info->ProcessorCount);
    computer_info::showValue(lblOS, m_info->OS);
    computer_info::showValue(lblOS_Version, m_info->OS_Version);
    computer_info::showValue(lblOwner, m_info->Owner);
    computer_info::showValue(lblDivision, m_info->Division);
    computer_info::showValue(lblADsClass, m_info->ADsClass);
    computer_info::showValue(lblADsPath, m_info->ADsPath);
}

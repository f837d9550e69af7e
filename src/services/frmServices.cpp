#include "services/frmServices.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/gui/SingleWindow.h"
#include "services/cServices.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListChoice.h"
#include "ui/gui/ListView.h"
#include "ui/gui/Named.h"
#include "ui/gui/QtListBox.h"
#include "ui/gui/ValueLabel.h"

using ui::named;

namespace {

// QPointer turns null by itself when the window is destroyed, for example together with its owner,
// so the slot never holds a dangling pointer.
QPointer<frmServices>& instanceSlot() {
    static QPointer<frmServices> slot;
    return slot;
}

QLabel* valueLabel(const char* name, QWidget* parent) {
    return ui::valueLabel(QString::fromLatin1(name), parent, 260, QFrame::Box | QFrame::Plain);
}

using ui::showValue;

// The status label in the colours of the window's palette roles: text on background.
void paintStatus(QLabel* label, QPalette::ColorRole text, QPalette::ColorRole background) {
    // Read from the window and not from the label, whose own palette this function changes.
    const QPalette system = label->window()->palette();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, system.color(text));
    palette.setColor(QPalette::Window, system.color(background));
    label->setPalette(palette);
    // Without this a label does not fill its background, and the Window colour set above would not
    // show.
    label->setAutoFillBackground(true);
}

}  // namespace

frmServices::frmServices(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmServices"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Services on:"));
    buildControls();
    arrangeControls();
    ui::applyFixedFrame(this);
    connectHandlers();
}

frmServices::~frmServices() = default;

frmServices& frmServices::open(QWidget* owner, const core::HandOver& xi_typHandOver) {
    return browse::openSingleWindow(instanceSlot(), owner, xi_typHandOver);
}

void frmServices::setHandOver(const core::HandOver& xi_typHandOver) {
    m_handOver = xi_typHandOver;
    m_computerName = xi_typHandOver.ComputerName;
    m_domainName = xi_typHandOver.DomainName;
}

frmServices* frmServices::current() {
    return instanceSlot().data();
}

void frmServices::buildControls() {
    lstServices = named(new ui::ListView(this), QStringLiteral("lstServices"));
    lstServices->setUniformItemSizes(true);
    lstServices->setFixedSize(320, 220);
    auto button = [this](const char* caption, const char* name) {
        auto* b =
            named(new QPushButton(QString::fromLatin1(caption), this), QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdStart = button("&Start", "cmdStart");
    cmdStop = button("S&top", "cmdStop");
    cmdPause = button("&Pause", "cmdPause");
    cmdContinue = button("Contin&ue", "cmdContinue");
    cmdClose = button("&Close", "cmdClose");
    for (QPushButton* b : {cmdStart, cmdStop, cmdPause, cmdContinue}) b->setEnabled(false);
    lblServiceStatus = valueLabel("lblServiceStatus", this);
    lblServiceName = valueLabel("lblServiceName", this);
    lblOrderGroup = valueLabel("lblOrderGroup", this);
    lblHostName = valueLabel("lblHostName", this);
    lblStartupType = valueLabel("lblStartupType", this);
    lblDependencies = valueLabel("lblDependencies", this);
    lblServiceType = valueLabel("lblServiceType", this);
    lblErrorControl = valueLabel("lblErrorControl", this);
    lblAcctName = valueLabel("lblAcctName", this);
    lblAcctPath = valueLabel("lblAcctPath", this);
    lblStartupParms = valueLabel("lblStartupParms", this);
    lblFilePath = valueLabel("lblFilePath", this);
}

void frmServices::arrangeControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstServices, 0, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdStart, cmdStop, cmdPause, cmdContinue, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, Qt::AlignTop);

    const std::pair<const char*, QLabel*> rows[] = {
        {"Service Status:", lblServiceStatus}, {"Service Name:", lblServiceName},
        {"Order Group:", lblOrderGroup},       {"Host Name:", lblHostName},
        {"Startup Type:", lblStartupType},     {"Dependencies:", lblDependencies},
        {"Service Type:", lblServiceType},     {"Error Control:", lblErrorControl},
        {"Account Name:", lblAcctName},        {"Account Path", lblAcctPath},
        {"Startup Parms:", lblStartupParms},   {"File Path:", lblFilePath}};
    // Row 0 holds the list and the buttons, so the captions start in the row below.
    int row = 1;
    for (const auto& [caption, value] : rows) {
        // The caption's object name is derived from its value label: lblHostName gets
        // lblHostNameCaption.
        auto* label = named(new QLabel(QString::fromLatin1(caption), this),
                            value->objectName() + QStringLiteral("Caption"));
        label->setBuddy(value);
        grid->addWidget(label, row, 0);
        // Spans columns 1 and 2, so the values also use the width below the buttons.
        grid->addWidget(value, row, 1, 1, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

void frmServices::connectHandlers() {
    auto* choice = new ui::ListChoice(lstServices);
    connect(choice, &ui::ListChoice::chosen, this,
            ui::guarded(this, &frmServices::lstServices_Click));
    // With no entry selected no command may act on the service shown before.
    connect(choice, &ui::ListChoice::cleared, this, [this] { ClearShownService(); });
    const std::pair<QPushButton*, int32_t> commands[] = {{cmdStart, ServiceStart},
                                                         {cmdStop, ServiceStop},
                                                         {cmdPause, ServicePause},
                                                         {cmdContinue, ServiceContinue}};
    for (const auto& [button, code] : commands)
        connect(button, &QPushButton::clicked, this,
                ui::guarded(this, &frmServices::Control, code));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmServices::keyPressEvent(QKeyEvent* event) {
    // Close is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

void frmServices::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events also arrive when a minimized window is restored; the test keeps those from
    // listing the services again. After a close m_services is empty, so the next show loads
    // afresh.
    if (!m_services) ui::guard([this] { Form_Load(); });
}

void frmServices::closeEvent(QCloseEvent* event) {
    // Drops only the window's share of the operations object. A request still running holds its
    // own and can finish.
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmServices::Form_Load() {
    ListServices();
}

void frmServices::Form_Unload() {
    m_services.reset();
}

void frmServices::ListServices() {
    // New operations for the choice handed over; a request still running keeps its own.
    m_services = std::make_shared<cServices>(m_handOver.snapshot);
    m_listed = m_handOver;
    lstServices->clear();
    ClearShownService();
    ui::QtListBox list(lstServices, true);
    {
        ui::WaitCursor wait(this);
        m_services->EnumServices(list, m_domainName, m_computerName, m_names);
    }
    setWindowTitle(QStringLiteral("Services On: ") + m_computerName);
    if (list.ListCount() > 0) list.SetListIndex(0);
}

QString frmServices::SelectedServiceName() const {
    const int selected = lstServices->selectedRow();
    if (selected < 0) return QString();
    const ui::QtListBox list(lstServices, true);
    return m_names.at(list.ItemData(selected));
}

void frmServices::lstServices_Click() {
    if (!m_services) return;
    // A share of its own keeps the object alive until the labels are filled, even if m_services is
    // reset while ServiceInfo has a message box open.
    std::shared_ptr<cServices> services = m_services;
    {
        ui::WaitCursor wait(this);
        // The result is not needed: after a failure the fields are empty and StatusNum is 0, so
        // the code below blanks the labels and disables the commands.
        services->ServiceInfo(m_domainName, m_computerName, SelectedServiceName());
    }
    showValue(lblServiceStatus, services->Status);
    showValue(lblDependencies, services->Dependencies);
    showValue(lblErrorControl, services->ErrorControl);
    showValue(lblHostName, services->HostName);
    showValue(lblOrderGroup, services->OrderGroup);
    showValue(lblServiceName, services->ServiceName);
    showValue(lblServiceType, services->ServiceType);
    showValue(lblStartupType, services->StartType);
    showValue(lblAcctName, services->ServiceAcctName);
    showValue(lblAcctPath, services->ServiceAcctPath);
    showValue(lblStartupParms, services->StartupParms);
    showValue(lblFilePath, services->Path);
    ShowState(services->StatusNum);
}

// The numbers are those of StateText. Running (4) enables Stop and Pause, Stopped (1) only Start,
// and Paused (7) only Continue. Start Pending (2) enables nothing and gives the label its
// contrasting colours.
void frmServices::ShowState(int32_t xi_lngStatusNum) {
    cmdStart->setEnabled(xi_lngStatusNum == 1);
    cmdStop->setEnabled(xi_lngStatusNum == 4);
    cmdPause->setEnabled(xi_lngStatusNum == 4);
    cmdContinue->setEnabled(xi_lngStatusNum == 7);
    // A state no command can act on (pending, unknown, unread) stands out.
    const bool settled = xi_lngStatusNum == 1 || xi_lngStatusNum == 4 || xi_lngStatusNum == 7;
    if (settled)
        paintStatus(lblServiceStatus, QPalette::ButtonText, QPalette::Button);
    else
        paintStatus(lblServiceStatus, QPalette::Light, QPalette::Dark);
}

void frmServices::ClearShownService() {
    for (QLabel* label : {lblServiceStatus, lblServiceName, lblOrderGroup, lblHostName,
                          lblStartupType, lblDependencies, lblServiceType, lblErrorControl,
                          lblAcctName, lblAcctPath, lblStartupParms, lblFilePath})
        showValue(label, QString());
    for (QPushButton* b : {cmdStart, cmdStop, cmdPause, cmdContinue}) b->setEnabled(false);
}

void frmServices::Control(int32_t xi_typServiceState) {
    if (!m_services) return;
    // Keeps the operations object alive through the request, since closing the window during the
    // pending events resets m_services.
    std::shared_ptr<cServices> services = m_services;
    // Notices the destruction of the window during the request, after which no member may be
    // touched. A window that was closed but still exists passes the test below, and
    // lstServices_Click then returns because m_services is empty.
    QPointer<frmServices> self(this);
    services->SetServiceStatus(m_domainName, m_computerName, SelectedServiceName(),
                               xi_typServiceState);
    // The request let pending events run: the window may have been closed meanwhile.
    if (!self) return;
    // Reads the service again after a failed request too, so labels and buttons follow the state
    // the service reports and not the one requested.
    lstServices_Click();
}

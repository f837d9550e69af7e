#include "computer_info/frmComputerInfoWMI.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "browse/gui/SingleWindow.h"
#include "computer_info/SecretText.h"
#include "computer_info/cComputerInfo.h"
#include "computer_info/gui/Look.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListView.h"

using computer_info::captionFor;
using ui::named;

namespace {

// Holds the one window and falls back to null when Qt deletes it, which is how openSingleWindow
// knows to create another.
QPointer<frmComputerInfoWMI>& instanceSlot() {
    static QPointer<frmComputerInfoWMI> slot;
    return slot;
}

}  // namespace

frmComputerInfoWMI::frmComputerInfoWMI(QWidget* owner) : QWidget(owner) {
    named(this, QStringLiteral("frmComputerInfoWMI"));
    setWindowTitle(QStringLiteral("Computer Info (WMI)"));
    buildControls();
    arrangeControls();
    ui::applyFixedFrame(this, ui::FixedFrame::Tool);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// An owner that is destroyed deletes its child windows without a close event, so Form_Unload
// cannot be relied on to wipe the password.
frmComputerInfoWMI::~frmComputerInfoWMI() {
    forgetPassword();
}

frmComputerInfoWMI& frmComputerInfoWMI::open(QWidget* owner, const core::HandOver& handOver) {
    return browse::openSingleWindow(instanceSlot(), owner, handOver);
}

frmComputerInfoWMI* frmComputerInfoWMI::current() {
    return instanceSlot().data();
}

void frmComputerInfoWMI::setHandOver(const core::HandOver& handOver) {
    m_handOver = handOver;
    m_useDomain = handOver.UseDomain.value_or(false);
    m_computerName = handOver.ComputerName;
    m_domainName = handOver.DomainName;
}

void frmComputerInfoWMI::PW(const QString& xi_strPassword) {
    forgetPassword();
    // The dialog wipes what it hands over as soon as it has handed it.
    m_pw = computer_info::ownCopy(xi_strPassword);
}

void frmComputerInfoWMI::forgetPassword() {
    computer_info::wipe(m_pw);
}

void frmComputerInfoWMI::buildControls() {
    lstSessions = named(new ui::ListView(this), QStringLiteral("lstSessions"));
    lstResources = named(new ui::ListView(this), QStringLiteral("lstResources"));
    for (ui::ListView* list : {lstSessions, lstResources}) {
        list->setUniformItemSizes(true);
        list->setFixedHeight(110);
        list->setMinimumWidth(560);
    }
    for (auto [label, name] : {std::pair{&lblDesc, "lblDesc"},
                               {&lblDomain, "lblDomain"},
                               {&lblNumProcessors, "lblNumProcessors"},
                               {&lblSystemType, "lblSystemType"},
                               {&lblOwner, "lblOwner"},
                               {&lblTotalPhysicalMemory, "lblTotalPhysicalMemory"},
                               {&lblVersion, "lblVersion"},
                               {&lblBuildType, "lblBuildType"},
                               {&lblComputerCaption, "lblComputerCaption"},
                               {&lblOrganization, "lblOrganization"},
                               {&lblFreePhysicalMem, "lblFreePhysicalMem"},
                               {&lblFreeVirtualMem, "lblFreeVirtualMem"}})
        *label = computer_info::valueLabel(QString::fromLatin1(name), this);
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
}

void frmComputerInfoWMI::arrangeControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(captionFor(QStringLiteral("Sessions:"), lstSessions, this), 0, 0, 1, 4);
    grid->addWidget(lstSessions, 1, 0, 1, 4);
    grid->addWidget(captionFor(QStringLiteral("Resources:"), lstResources, this), 2, 0, 1, 4);
    grid->addWidget(lstResources, 3, 0, 1, 4);
    struct Cell {
        const char* caption;
        QLabel* value;
    };
    // Rows of a left and a right value; a row without a right one gives the left the width.
    const std::pair<Cell, Cell> rows[] = {
        {{"Descr:", lblDesc}, {"Domain:", lblDomain}},
        {{"# Processors:", lblNumProcessors}, {"System Type:", lblSystemType}},
        {{"Owner:", lblOwner}, {"Tot. Physical Mem:", lblTotalPhysicalMemory}},
        {{"Version:", lblVersion}, {"Build Type:", lblBuildType}},
        {{"Caption:", lblComputerCaption}, {nullptr, nullptr}},
        {{"Organization:", lblOrganization}, {nullptr, nullptr}},
        {{"Free Physical Mem:", lblFreePhysicalMem}, {"Free Virtual Mem:", lblFreeVirtualMem}},
    };
    // Rows 0 to 3 hold the lists; the seven pairs fill 4 to 10, so Close lands in row 11.
    int row = 4;
    for (const auto& [left, right] : rows) {
        using computer_info::addCaptioned;
        auto caption = [this](const Cell& c) {
            return captionFor(QString::fromLatin1(c.caption), c.value, this);
        };
        // A lone left value spans columns 1 to 3; beside a right one it keeps to column 1. The
        // right caption is built only when there is a right value, since its text is null
        // otherwise.
        addCaptioned(grid, row, 0, caption(left), left.value, right.value ? 1 : 3);
        if (right.value) addCaptioned(grid, row, 2, caption(right), right.value);
        ++row;
    }
    grid->addWidget(cmdClose, row, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void frmComputerInfoWMI::keyPressEvent(QKeyEvent* event) {
    // Close is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

void frmComputerInfoWMI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Further show events, such as after minimising, must not load again once m_loaded is set.
    if (!m_loaded) ui::guard([this] { Form_Load(); });
}

void frmComputerInfoWMI::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Runs from closeEvent, so m_pw is emptied at closing already; the destructor's second wipe does
// no harm, as an empty text stays empty.
void frmComputerInfoWMI::Form_Unload() {
    m_info.reset();
    forgetPassword();
}

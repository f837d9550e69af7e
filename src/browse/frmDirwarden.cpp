#include "browse/frmDirwarden.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/ChosenContainers.h"
#include "browse/cADSI_NT.h"
#include "browse/cADSI_Win2000.h"
#include "browse/frmNotes.h"
#include "browse/frmSelectWMI.h"
#include "browse/gui/AdminWindows.h"
#include "core/Blanks.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/ListChoice.h"
#include "ui/gui/ListView.h"
#include "ui/gui/Named.h"
#include "ui/gui/QtListBox.h"

using browse::AdminWindow;
using core::HandOver;
using ui::named;

namespace {

// Set by instance() and reset by the destructor, so deleting the window by any route leaves no
// dangling pointer here.
frmDirwarden* s_instance = nullptr;

const QString kUsersNote = QStringLiteral(
    "You must use the 'WinNT' provider to set local users -- the LDAP provider only deals with "
    "global users");
const QString kPrintersNote = QStringLiteral(
    "If a network printer is not attached to this computer, and if it is not *shared*, it will "
    "not show up here!   ");

// Decided once, when the window is constructed; the same enumerator then serves both lists for the
// window's lifetime.
std::unique_ptr<DomainEnumerator> enumeratorForThisSystem() {
    if (modMain::IsWin2000()) return std::make_unique<cADSI_Win2000>();
    return std::make_unique<cADSI_NT>();
}

// The selected entry; the empty text when none is.
QString currentText(const ui::ListView* list) {
    return list->selectedText();
}

}  // namespace

// Builds a QWidget on the first call, so the QApplication must already exist by then.
frmDirwarden& frmDirwarden::instance() {
    if (!s_instance) s_instance = new frmDirwarden();
    return *s_instance;
}

frmDirwarden* frmDirwarden::existing() {
    return s_instance;
}

// Harmless when no window exists. The destructor resets s_instance, so the next instance() call
// builds a new window.
void frmDirwarden::destroyInstance() {
    delete s_instance;
}

// The callbacks look the window up through instance() when they run, so making the link does not
// create it; the first callback does. An empty onShown is skipped.
modMain::MainWindowLink frmDirwarden::startUpLink(std::function<void()> onShown) {
    return {[](const QString& version) { instance().SetAdsiVer(version); },
            [](const QString& osText) { instance().SetOS_Text(osText); },
            [onShown = std::move(onShown)] {
                instance().show();
                if (onShown) onShown();
            }};
}

// The order of the three steps matters: the layouts and the connections both use the widgets that
// buildControls creates.
frmDirwarden::frmDirwarden() : QWidget(nullptr), m_enumerator(enumeratorForThisSystem()) {
    named(this, QStringLiteral("frmDirwarden"));
    setWindowTitle(QStringLiteral("Dirwarden"));
    // A fixed frame with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    arrangeControls();
    connectHandlers();
}

frmDirwarden::~frmDirwarden() {
    if (s_instance == this) s_instance = nullptr;
}

void frmDirwarden::buildControls() {
    lblCaption[0] =
        named(new QLabel(QStringLiteral("Select Domain:"), this), QStringLiteral("lblCaption(0)"));
    lblCaption[1] = named(new QLabel(QStringLiteral("Select Computer:"), this),
                          QStringLiteral("lblCaption(1)"));
    lstDomains = named(new ui::ListView(this), QStringLiteral("lstDomains"));
    lstComputers = named(new ui::ListView(this), QStringLiteral("lstComputers"));
    lblCaption[0]->setBuddy(lstDomains);
    lblCaption[1]->setBuddy(lstComputers);
    m_domainsBox = std::make_unique<ui::QtListBox>(lstDomains);
    m_computersBox = std::make_unique<ui::QtListBox>(lstComputers);

    auto button = [this](const char* caption, const char* name) {
        return named(new QPushButton(QString::fromLatin1(caption), this),
                     QString::fromLatin1(name));
    };
    cmdAdminUsers = button("&Users", "cmdAdminUsers");
    cmdAdminGroups = button("&Groups", "cmdAdminGroups");
    cmdAdminComputers = button("&Computer Info", "cmdAdminComputers");
    cmdAdminServices = button("Ser&vices", "cmdAdminServices");
    cmdAdminShares = button("S&hares", "cmdAdminShares");
    cmdAdminPrinters = button("&Printers", "cmdAdminPrinters");
    cmdNotes = button("&Notes", "cmdNotes");
    cmdExit = button("Exit", "cmdExit");
    for (QPushButton* b : {cmdAdminUsers, cmdAdminGroups, cmdAdminComputers, cmdAdminServices,
                           cmdAdminShares, cmdAdminPrinters}) {
        b->setEnabled(false);
    }
    for (QPushButton* b : {cmdAdminUsers, cmdAdminGroups, cmdAdminComputers, cmdAdminServices,
                           cmdAdminShares, cmdAdminPrinters, cmdNotes, cmdExit}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    lstDomains->setFixedSize(420, 110);
    lstComputers->setFixedSize(420, 180);
}

void frmDirwarden::arrangeControls() {
    auto* buttons = new QGridLayout;
    buttons->setVerticalSpacing(8);
    buttons->addWidget(cmdAdminUsers, 0, 0);
    buttons->addWidget(cmdAdminGroups, 1, 0);
    buttons->addWidget(cmdAdminComputers, 2, 0);
    buttons->addWidget(cmdAdminServices, 0, 1);
    buttons->addWidget(cmdAdminShares, 1, 1);
    buttons->addWidget(cmdAdminPrinters, 2, 1);
    // Row 3 holds no button; its minimum height sets Notes apart from the administration buttons.
    buttons->setRowMinimumHeight(3, 8);
    buttons->addWidget(cmdNotes, 4, 0);

    auto* left = new QVBoxLayout;
    left->addLayout(buttons);
    // The stretch takes up the spare height and pushes Exit to the bottom of the column.
    left->addStretch(1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addWidget(cmdExit);
    exitRow->addStretch(1);
    left->addLayout(exitRow);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(lblCaption[0]);
    right->addWidget(lstDomains);
    right->addSpacing(8);
    right->addWidget(lblCaption[1]);
    right->addWidget(lstComputers);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(16);
    outer->addLayout(left);
    outer->addLayout(right);
    // Ties the window to its size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void frmDirwarden::connectHandlers() {
    for (ui::ListView* list : {lstDomains, lstComputers}) {
        auto* choice = new ui::ListChoice(list);
        connect(choice, &ui::ListChoice::chosen, this,
                ui::guarded(this, list == lstDomains ? &frmDirwarden::lstDomains_Click
                                                     : &frmDirwarden::lstComputers_Click));
        connect(choice, &ui::ListChoice::cleared, this,
                ui::guarded(this, &frmDirwarden::selectionCleared));
    }
    connect(cmdAdminUsers, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdAdminUsers_Click));
    connect(cmdAdminGroups, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdAdminGroups_Click));
    connect(cmdAdminComputers, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdAdminComputers_Click));
    connect(cmdAdminServices, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdAdminServices_Click));
    connect(cmdAdminShares, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdAdminShares_Click));
    connect(cmdAdminPrinters, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdAdminPrinters_Click));
    connect(cmdNotes, &QPushButton::clicked, this,
            ui::guarded(this, &frmDirwarden::cmdNotes_Click));
    connect(cmdExit, &QPushButton::clicked, this, ui::guarded(this, &frmDirwarden::cmdExit_Click));
}

// Before loading, the text is only stored, and Form_Load puts it into the title; afterwards the
// title is refreshed at once. SetOS_Text works the same way, so the two may be called in either
// order.
void frmDirwarden::SetAdsiVer(const QString& xi_strAdsiVersion) {
    m_adsiVersion = xi_strAdsiVersion;
    if (m_loaded) showCaption();
}

void frmDirwarden::SetOS_Text(const QString& xi_strOSText) {
    m_osText = xi_strOSText;
    if (m_loaded) showCaption();
}

// Only records the choice. cmdAdminComputers_Click reads it after its dialog has returned, and it
// keeps its value until the next call.
void frmDirwarden::SelectWMI(eWmiSelect xi_typWmiSelect) {
    m_wmiSelect = xi_typWmiSelect;
}

// QWidget::show() arrives here, so the domains are listed on the first showing however it is
// triggered. Hiding and showing the window again does not list them a second time.
void frmDirwarden::setVisible(bool visible) {
    // Loading happens once, before the window is first shown.
    if (visible && !m_loaded) Form_Load();
    QWidget::setVisible(visible);
}

void frmDirwarden::Form_Load() {
    // Set before the domains are listed, so a listing that fails is not started again by the next
    // showing.
    m_loaded = true;
    showCaption();
    // Guarded here because this path starts from setVisible, not from a slot wrapped in
    // connectHandlers.
    ui::guard([this] { m_enumerator->GetDomains(*m_domainsBox); });
}

void frmDirwarden::showCaption() {
    setWindowTitle(QStringLiteral("Dirwarden (") + m_adsiVersion + QStringLiteral("): ") +
                   m_osText);
}

void frmDirwarden::keyPressEvent(QKeyEvent* event) {
    // Exit is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdExit)) QWidget::keyPressEvent(event);
}

void frmDirwarden::closeEvent(QCloseEvent* event) {
    // The windows the main window owns close with it.
    for (QWidget* owned : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The lists, labels and buttons are direct children too; isWindow() passes over them and
        // picks out only the separate windows.
        if (owned->isWindow()) owned->close();
    }
    QWidget::closeEvent(event);
}

// Drops the brackets around a controller: "[PDC1]" has 6 characters, so mid(1, 4) gives "PDC1".
// Other entries are returned unchanged, and no selection gives the empty text.
QString frmDirwarden::SelectedComputerName() const {
    const QString entry = currentText(lstComputers);
    return IsBracketedComputer() ? entry.mid(1, entry.size() - 2) : entry;
}

QString frmDirwarden::SelectedDomainName() const {
    return core::trimBlanks(currentText(lstDomains));
}

// The brackets mark the domain's controller, and several buttons set UseDomain from this test.
// With nothing selected the entry is empty and the result is false.
bool frmDirwarden::IsBracketedComputer() const {
    const QString entry = currentText(lstComputers);
    return entry.startsWith(QLatin1Char('[')) && entry.endsWith(QLatin1Char(']'));
}

void frmDirwarden::EnableAdminButtons(bool flag) {
    for (QPushButton* b : {cmdAdminComputers, cmdAdminGroups, cmdAdminPrinters, cmdAdminUsers,
                           cmdAdminServices, cmdAdminShares}) {
        if (b) b->setEnabled(flag);
    }
}

void frmDirwarden::lstDomains_Click() {
    ui::WaitCursor windowWait(this);
    ui::WaitCursor screenWait;
    // With the computer list refilled (or cleared by a failure) no computer is chosen.
    struct DisableOnExit {
        frmDirwarden* window;
        ~DisableOnExit() { window->EnableAdminButtons(false); }
    } disable{this};
    // Nothing stays bound to the domain chosen before: should listing or binding fail, an
    // operation reports that nothing is bound instead of acting on the earlier domain.
    m_w2kDomain.reset();
    m_ntDomain.reset();

    const QString domain = SelectedDomainName();
    // The list is filled before the domain is bound, so a failure in binding still leaves the
    // computers on view.
    m_enumerator->GetComputers(*m_computersBox, domain);
    // Held in a local first: if bindDomain throws, both members stay null, and neither is set
    // without the other.
    browse::ChosenContainers bound = browse::bindDomain(domain);
    m_w2kDomain = std::move(bound.W2k);
    m_ntDomain = std::move(bound.Nt);
}

void frmDirwarden::lstComputers_Click() {
    EnableAdminButtons(true);
    ui::WaitCursor windowWait(this);
    ui::WaitCursor screenWait;
    try {
        // Binds by the name without brackets. The members are replaced only after bindComputer has
        // returned, so they change as a pair.
        browse::ChosenContainers bound = browse::bindComputer(SelectedComputerName());
        m_w2kComputer = std::move(bound.W2k);
        m_ntComputer = std::move(bound.Nt);
    } catch (const directory::DirError&) {
        // The buttons would act on the computer chosen before this one.
        EnableAdminButtons(false);
        // Passed on so that the guard around the slot still receives the error.
        throw;
    }
}

void frmDirwarden::selectionCleared() {
    // Without a chosen entry the buttons have nothing to act on.
    EnableAdminButtons(false);
}

HandOver frmDirwarden::handOver() const {
    HandOver h;
    h.ComputerName = SelectedComputerName();
    h.DomainName = SelectedDomainName();
    core::Snapshot& s = h.snapshot;
    s.DomainPath = SelectedDomainName();
    s.ComputerEntry = currentText(lstComputers);
    s.ComputerName = SelectedComputerName();
    s.IsLdapDomain = modMain::IsLdapPath(s.DomainPath);
    s.IsBracketed = IsBracketedComputer();
    s.NtDomain = m_ntDomain;
    s.W2kDomain = m_w2kDomain;
    s.NtComputer = m_ntComputer;
    s.W2kComputer = m_w2kComputer;
    return h;
}

void frmDirwarden::cmdAdminUsers_Click() {
    const bool ldap = modMain::IsLdapPath(SelectedDomainName());
    if (ldap && !IsBracketedComputer()) ui::msgBox(kUsersNote);
    HandOver h = handOver();
    // An LDAP domain uses the domain whatever computer is chosen. Under WinNT, "[PDC1]" uses the
    // domain and a plain "WS7" the computer.
    h.UseDomain = ldap ? true : IsBracketedComputer();
    browse::openAdminWindow(AdminWindow::Users, this, h);
}

void frmDirwarden::cmdAdminGroups_Click() {
    HandOver h = handOver();
    h.UseDomain = IsBracketedComputer();
    browse::openAdminWindow(AdminWindow::Groups, this, h);
}

void frmDirwarden::cmdAdminComputers_Click() {
    // Taken before the dialog runs, so the window opened afterwards describes the computer that
    // was selected when the button was clicked.
    HandOver h = handOver();
    h.UseDomain = IsBracketedComputer();
    frmSelectWMI dialog(*this);
    ui::runModal(dialog);
    // m_wmiSelect is read only now, after the modal dialog has had its chance to change it. If it
    // was not changed, the previous choice applies, at first WmiFormat.
    browse::openAdminWindow(
        m_wmiSelect == AdsiFormat ? AdminWindow::ComputerInfo : AdminWindow::ComputerInfoWMI, this,
        h);
}

void frmDirwarden::cmdAdminServices_Click() {
    const HandOver h = handOver();
    browse::openAdminWindow(AdminWindow::Services, this, h);
}

// Shares are editable only on the local computer. Under an LDAP domain the entry is a full path,
// which would never equal a bare computer name, so it is shortened first. Case is ignored: "ws7"
// matches "WS7", compare gives 0 and the result is false.
bool frmDirwarden::IsSharesReadOnly() const {
    const QString computer = modMain::IsLdapPath(SelectedDomainName())
                                 ? modMain::GetObjectShortName(SelectedComputerName())
                                 : SelectedComputerName();
    return computer.compare(modMain::g_strLocalComputer, Qt::CaseInsensitive) != 0;
}

void frmDirwarden::cmdAdminShares_Click() {
    HandOver h = handOver();
    h.IsReadOnly = IsSharesReadOnly();
    browse::openAdminWindow(AdminWindow::Shares, this, h);
}

void frmDirwarden::cmdAdminPrinters_Click() {
    ui::msgBox(kPrintersNote);
    HandOver h = handOver();
    h.UseDomain = IsBracketedComputer();
    browse::openAdminWindow(AdminWindow::Printers, this, h);
}

void frmDirwarden::cmdNotes_Click() {
    // The notes window deletes itself on closing, which turns this QPointer null, so the next
    // click builds a new one. While it is open, the same window is brought to the front.
    if (!m_notes) m_notes = new frmNotes(this);
    m_notes->show();
    m_notes->raise();
    m_notes->activateWindow();
}

void frmDirwarden::cmdExit_Click() {
    // Goes through closeEvent, so Exit closes the owned windows just as the close box does.
    close();
}

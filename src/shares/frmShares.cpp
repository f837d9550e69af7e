#include "shares/frmShares.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/gui/SingleWindow.h"
#include "shares/MaxUserCountText.h"
#include "shares/cShares.h"
#include "shares/frmAddShare.h"
#include "shares/gui/Look.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListChoice.h"
#include "ui/gui/ListView.h"
#include "ui/gui/Named.h"
#include "ui/gui/QtListBox.h"

using ui::named;

namespace {

// The order must match the values array in arrangeControls, and the count must match the seven
// places of lblCaption: both are paired by index alone.
const char* const kCaptions[] = {
    "File Path:",          "Description:",    "ADs Path:",     "Class:",
    "Current User Count:", "Max User Count:", "Host Computer:"};

const QString kChooseShare = QStringLiteral("Please select a share first.");

// The QPointer turns null by itself when the window is destroyed, for instance along with its
// owner, so no dangling pointer is left here.
QPointer<frmShares>& instanceSlot() {
    static QPointer<frmShares> slot;
    return slot;
}

}  // namespace

frmShares::frmShares(QWidget* owner) : QWidget(owner) {
    named(this, QStringLiteral("frmShares"));
    setWindowTitle(QStringLiteral("Shares On:"));
    buildControls();
    arrangeControls();
    ui::applyFixedFrame(this);
    connectHandlers();
}

// Defined here because the header only declares cShares, and the unique_ptr needs the complete
// type to delete it.
frmShares::~frmShares() = default;

frmShares& frmShares::open(QWidget* owner, const core::HandOver& handOver) {
    return browse::openSingleWindow(instanceSlot(), owner, handOver);
}

frmShares* frmShares::current() {
    return instanceSlot().data();
}

void frmShares::setHandOver(const core::HandOver& handOver) {
    m_handOver = handOver;
    m_isReadOnly = handOver.IsReadOnly.value_or(false);
    m_computerName = handOver.ComputerName;
    m_domainName = handOver.DomainName;
}

void frmShares::buildControls() {
    auto button = [this](const char* caption, const char* name) {
        return named(new QPushButton(QString::fromLatin1(caption), this),
                     QString::fromLatin1(name));
    };
    lstShares = named(new ui::ListView(this), QStringLiteral("lstShares"));
    lstShares->setUniformItemSizes(true);
    lstShares->setFixedSize(380, 160);
    cmdAddShare = button("&Add Share", "cmdAddShare");
    cmdDeleteShare = button("&Delete Share", "cmdDeleteShare");
    cmdClose = button("&Close", "cmdClose");
    cmdUpdate = button("&Update", "cmdUpdate");
    cmdSecurity = button("Sec&urity", "cmdSecurity");
    lblFilePath = shares::valueLabel(QStringLiteral("lblFilePath"), this);
    txtShareDesc = named(new QLineEdit(this), QStringLiteral("txtShareDesc"));
    lblADsPath = shares::valueLabel(QStringLiteral("lblADsPath"), this);
    lblADsClass = shares::valueLabel(QStringLiteral("lblADsClass"), this);
    lblCurrUserCount = shares::valueLabel(QStringLiteral("lblCurrUserCount"), this);
    txtMaxUserCount = named(new QLineEdit(this), QStringLiteral("txtMaxUserCount"));
    lblHostComputer = shares::valueLabel(QStringLiteral("lblHostComputer"), this);
    lblReadOnly =
        named(new QLabel(QStringLiteral("Read-Only"), this), QStringLiteral("lblReadOnly"));
    QFont bold(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    lblReadOnly->setFont(bold);
    lblReadOnly->setAutoFillBackground(false);
    QPalette look = lblReadOnly->palette();
    look.setColor(QPalette::WindowText, look.color(QPalette::Highlight));
    lblReadOnly->setPalette(look);
    for (int i = 0; i < static_cast<int>(lblCaption.size()); ++i)
        lblCaption[i] = named(new QLabel(QString::fromLatin1(kCaptions[i]), this),
                              QStringLiteral("lblCaption(%1)").arg(i));
}

void frmShares::arrangeControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstShares, 0, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddShare);
    buttons->addWidget(cmdDeleteShare);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 0, 2);
    // Same order as kCaptions. Row 0 holds the list and the buttons, so pair i goes to row i + 1:
    // the path in row 1, the host computer in row 7, and the read-only mark in row 8.
    QWidget* values[] = {lblFilePath,      txtShareDesc,    lblADsPath,     lblADsClass,
                         lblCurrUserCount, txtMaxUserCount, lblHostComputer};
    for (int i = 0; i < static_cast<int>(lblCaption.size()); ++i) {
        lblCaption[i]->setBuddy(values[i]);
        grid->addWidget(lblCaption[i], i + 1, 0);
        grid->addWidget(values[i], i + 1, 1, 1, 2);
    }
    grid->addWidget(lblReadOnly, static_cast<int>(lblCaption.size()) + 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Update and Security lie outside the fixed window: Update is reached with Enter,
    // Security with its access key. resizeEvent keeps them there.
    for (QPushButton* hidden : {cmdUpdate, cmdSecurity}) hidden->setFocusPolicy(Qt::NoFocus);
}

// A child outside its parent's area is not drawn but still counts as visible, which Qt requires
// for an access key to work. Hiding the buttons would silence Security's key. In a window 500
// wide, Update sits at x = 510; a wider window would uncover it if it were not moved again.
void frmShares::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cmdUpdate->move(width() + 10, 10);
    cmdSecurity->move(10, height() + 10);
}

void frmShares::connectHandlers() {
    connect(new ui::ListChoice(lstShares), &ui::ListChoice::chosen, this,
            ui::guarded(this, &frmShares::lstShares_Click));
    connect(cmdUpdate, &QPushButton::clicked, this, ui::guarded(this, &frmShares::cmdUpdate_Click));
    connect(cmdAddShare, &QPushButton::clicked, this,
            ui::guarded(this, &frmShares::cmdAddShare_Click));
    connect(cmdDeleteShare, &QPushButton::clicked, this,
            ui::guarded(this, &frmShares::cmdDeleteShare_Click));
    connect(cmdSecurity, &QPushButton::clicked, this,
            ui::guarded(this, &frmShares::cmdSecurity_Click));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmShares::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the numeric keypad arrives with KeypadModifier set, so that modifier counts
    // as plain too.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // Close is the cancel button: Esc anywhere in the window presses it.
    if (event->key() == Qt::Key_Escape && plain) {
        cmdClose->click();
        return event->accept();
    }
    // Update is the default button: Enter presses it, unless another button has the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        // A focused button of another window is passed over in favour of Update. click does
        // nothing on a disabled button, so Enter changes nothing while the window is read-only.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        (focused && focused->window() == this ? focused : cmdUpdate)->click();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void frmShares::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only an unloaded window loads here. Being shown again while still loaded keeps the list and
    // the choice; being shown after a close reads everything anew.
    if (!m_shares) ui::guard([this] { Form_Load(); });
}

void frmShares::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmShares::Form_Load() {
    reload();
}

void frmShares::reload() {
    // Comes first, because RefreshShareList uses m_shares without a test. The new object also
    // starts with a fresh record, so nothing read from the previous computer is carried over.
    m_shares = std::make_unique<cShares>();
    setWindowTitle(QStringLiteral("Shares On: ") + m_computerName);
    for (QPushButton* change : {cmdAddShare, cmdDeleteShare, cmdUpdate})
        change->setEnabled(!m_isReadOnly);
    lblReadOnly->setVisible(m_isReadOnly);
    RefreshShareList(true);
}

void frmShares::clearShare() {
    // Nothing of a share no longer chosen may stay: of another computer, or one deleted.
    for (QLabel* value : {lblFilePath, lblADsPath, lblADsClass, lblCurrUserCount, lblHostComputer})
        shares::showValue(value, QString());
    txtShareDesc->clear();
    txtMaxUserCount->clear();
    for (QWidget* control :
         {static_cast<QWidget*>(lblFilePath), static_cast<QWidget*>(txtShareDesc)})
        control->setEnabled(true);
}

void frmShares::Form_Unload() {
    m_shares.reset();
}

void frmShares::EnableControl(const QString& xi_strControlName, bool xi_blnEnabled) {
    // The controls are created as direct children of the window, so the search goes no deeper. A
    // name that matches no child is ignored.
    if (auto* control = findChild<QWidget*>(xi_strControlName, Qt::FindDirectChildrenOnly))
        control->setEnabled(xi_blnEnabled);
}

std::optional<QString> frmShares::SelectedShare() const {
    // Without a choice the operation would act on a share with no name.
    if (lstShares->selectedRow() < 0) {
        ui::msgBox(kChooseShare);
        return std::nullopt;
    }
    return lstShares->selectedText();
}

void frmShares::RefreshShareList(bool selectFirst) {
    // Filled again to show its first share (a new choice, or after a deletion), the window
    // shows nothing of the share before, also when there is no first one. After an addition
    // the share shown before is still there and stays on show.
    if (selectFirst) clearShare();
    ui::QtListBox list(lstShares);
    m_shares->EnumShares(m_domainName, m_computerName, list);
    if (selectFirst && list.ListCount() > 0) list.SetListIndex(0);
}

void frmShares::lstShares_Click() {
    if (!m_shares || lstShares->selectedRow() < 0) return;
    ui::WaitCursor wait(this);
    m_shares->ShareInfo(m_domainName, m_computerName, lstShares->selectedText(), this);
    shares::showValue(lblADsClass, m_shares->ADsClass());
    shares::showValue(lblADsPath, m_shares->ADsPath());
    shares::showValue(lblCurrUserCount, QString::number(m_shares->CurrentUserCount()));
    shares::showValue(lblFilePath, m_shares->FilePath());
    shares::showValue(lblHostComputer, m_shares->HostComputer());
    txtShareDesc->setText(m_shares->ShareDesc());
    txtShareDesc->setCursorPosition(0);
    txtMaxUserCount->setText(shares::MaxUserCountText(m_shares->MaxUserCount()));
}

void frmShares::cmdUpdate_Click() {
    if (!m_shares) return;
    const std::optional<QString> share = SelectedShare();
    if (!share) return;
    // Only keeps the record in step with the window: UpdateShare does not write the path.
    m_shares->FilePath(lblFilePath->text());
    // A maximum that is no number leaves the one last read.
    if (std::optional<int32_t> maximum = shares::MaxUserCountFromText(txtMaxUserCount->text()))
        m_shares->MaxUserCount(*maximum);
    // A description the account may not read shows "Access Denied"; that text must not
    // replace it.
    m_shares->ShareDesc(txtShareDesc->isEnabled() ? txtShareDesc->text() : QString());
    // UpdateShare finds the share by the name in the record, so this must be set before the call.
    m_shares->ShareName(*share);
    m_shares->UpdateShare(m_domainName, m_computerName);
    RefreshShareList(true);
}

void frmShares::cmdAddShare_Click() {
    if (!m_shares) return;
    frmAddShare dialog(this);
    // The constructor argument only makes this window the Qt parent; SetParent is what directs the
    // answer here. Cancel answers as well, so m_isCancel is fresh once the modal call returns.
    dialog.SetParent(this);
    ui::runModal(dialog);
    if (m_isCancel) return;
    // The answer waited in the window's own fields until now, so a cancelled dialog leaves the
    // record of the chosen share untouched.
    m_shares->MaxUserCount(m_maxUserCount);
    m_shares->FilePath(m_filePath);
    m_shares->ShareDesc(m_shareDesc);
    m_shares->ShareName(m_shareName);
    m_shares->AddShare(m_domainName, m_computerName);
    // The new share is listed but not chosen: the values shown stay those of the share before.
    RefreshShareList(false);
}

void frmShares::cmdDeleteShare_Click() {
    if (!m_shares) return;
    const std::optional<QString> share = SelectedShare();
    if (!share) return;
    // The count goes over as the text on the screen, and DeleteShare turns it into a number: "3"
    // makes it ask first, "0" deletes at once. It is the count from when the share was last read,
    // not a new one.
    m_shares->DeleteShare(m_domainName, m_computerName, *share, lblCurrUserCount->text());
    // Runs after a refused or failed deletion too, so the choice returns to the first share in
    // each case.
    RefreshShareList(true);
}

// Needs no m_shares, and reload leaves its button enabled for read-only computers.
void frmShares::cmdSecurity_Click() {
    ui::msgBox(QStringLiteral("Not implemented yet"));
}

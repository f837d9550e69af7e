#include "users/frmUsers.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "directory/DirError.h"
#include "groups/cGroups.h"
#include "ui/Services.h"
#include "users/cUsers.h"
#include "users/frmChangePassword.h"
#include "users/frmCreateNewUser.h"
#include "users/frmRenameUser.h"
#include "users/frmUserExpires.h"
#include "users/gui/Controls.h"
#include "users/gui/UserText.h"

using usercontrols::caption;
using usercontrols::named;

namespace {

const QString kExpireCaption = QStringLiteral("E&xpire User Acct.");
const QString kDontExpireCaption = QStringLiteral("Don't E&xpire User Acct.");
const QString kNotAvailable = QStringLiteral("N/A");

QPointer<frmUsers>& instanceSlot() {
    static QPointer<frmUsers> slot;
    return slot;
}

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A read-only value label: plain text, so names with markup show as typed, and a long value
// does not stretch the window.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(120);
    return label;
}

void setValue(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(text);
}

// Clears a flag when the scope ends, also when a handler leaves by a directory failure.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& m_flag;
};

}  // namespace

frmUsers::frmUsers(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmUsers"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Administer Users"));
    buildControls();
    connectHandlers();
}

frmUsers::~frmUsers() = default;

frmUsers& frmUsers::open(QWidget* owner, bool useDomain, const QString& computerName,
                         const QString& domainName) {
    QPointer<frmUsers>& slot = instanceSlot();
    if (!slot) {
        slot = new frmUsers(owner);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmUsers& window = *slot;
    window.setUseDomain(useDomain);
    window.setComputerName(computerName);
    window.setDomainName(domainName);
    // An open window handed another domain or computer lists that one: its operations would
    // otherwise act on the new domain with entries of the old one.
    const bool handOverChanged = window.m_loaded && (window.m_loadedUseDomain != useDomain ||
                                                     window.m_loadedComputerName != computerName ||
                                                     window.m_loadedDomainName != domainName);
    window.show();
    window.raise();
    window.activateWindow();
    if (handOverChanged) ui::guard([&window] { window.RefreshUserLists(); });
    return window;
}

frmUsers* frmUsers::current() {
    return instanceSlot().data();
}

// ---------------------------------------------------------------------------------------------
// Controls

void frmUsers::buildControls() {
    lstUsers = named(new QListWidget(this), QStringLiteral("lstUsers"));
    lstUsers->setMinimumWidth(220);
    m_userList = std::make_unique<ui::QtListBox>(lstUsers, true);

    auto* top = new QHBoxLayout;
    top->addWidget(lstUsers, 1);
    top->addWidget(buildButtonColumn());

    TabStrip1 = named(new QTabBar(this), QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("Primary"));
    TabStrip1->addTab(QStringLiteral("Secondary"));
    TabStrip1->addTab(QStringLiteral("Group Membership"));
    TabStrip1->setExpanding(false);

    // The three frames share one place below the tab strip; the strip shows one at a time.
    auto* frames = new QGridLayout;
    fraUserInfo[0] = buildPrimaryFrame();
    fraUserInfo[1] = buildSecondaryFrame();
    fraUserInfo[2] = buildMembershipFrame();
    for (QFrame* frame : fraUserInfo) {
        // A hidden frame keeps its room, so the tab area does not change size between tabs.
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        frames->addWidget(frame, 0, 0);
    }

    auto* tabArea = new QVBoxLayout;
    tabArea->setSpacing(0);
    tabArea->addWidget(TabStrip1);
    tabArea->addLayout(frames);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(tabArea);
    resize(760, 640);
}

QWidget* frmUsers::buildButtonColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto check = [&](const char* name, const char* text) {
        auto* box = named(new QCheckBox(QString::fromUtf8(text), column), QString::fromUtf8(name));
        layout->addWidget(box);
        return box;
    };
    auto button = [&](const char* name, const QString& text) {
        auto* b = named(new QPushButton(text, column), QString::fromUtf8(name));
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    chkPwdNeverExpires = check("chkPwdNeverExpires", "Pwd Never &Expires");
    chkCannotChangePwd = check("chkCannotChangePwd", "&Can't Change Pwd");
    chkMustChangePwd = check("chkMustChangePwd", "&Must Change Pwd");
    chkAcctEnabled = check("chkAcctEnabled", "&Account Enabled");
    cmdExpireUserAcct = button("cmdExpireUserAcct", kDontExpireCaption);
    cmdClearLockout = button("cmdClearLockout", QStringLiteral("Clear &Lockout"));
    cmdChangePwd = button("cmdChangePwd", QStringLiteral("Change &Password"));
    cmdSetPassword = button("cmdSetPassword", QStringLiteral("Set Password"));
    cmdAddUser = button("cmdAddUser", QStringLiteral("Add &User"));
    cmdDeleteUser = button("cmdDeleteUser", QStringLiteral("&Delete User"));
    cmdRenameUser = button("cmdRenameUser", QStringLiteral("Rena&me User"));
    layout->addStretch(1);
    cmdClose = button("cmdClose", QStringLiteral("&Close"));
    return column;
}

QFrame* frmUsers::buildPrimaryFrame() {
    auto* frame = named(new QFrame(this), QStringLiteral("fraUserInfo(1)"));
    frame->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frame);

    txtFullName = named(new QLineEdit(frame), QStringLiteral("txtFullName"));
    txtDesc = named(new QLineEdit(frame), QStringLiteral("txtDesc"));
    cmdUpdate = named(new QPushButton(QStringLiteral("-U-"), frame), QStringLiteral("cmdUpdate"));
    cmdUpdate->setAutoDefault(false);
    cmdUpdate->setEnabled(false);
    grid->addWidget(caption(QStringLiteral("Full Name:"), txtFullName, frame), 0, 0);
    grid->addWidget(txtFullName, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Desc:"), txtDesc, frame), 1, 0);
    grid->addWidget(txtDesc, 1, 1, 1, 3);
    grid->addWidget(cmdUpdate, 0, 4, 2, 1);

    struct Value {
        QLabel** label;
        const char* name;
        const char* text;
    };
    const Value values[] = {
        {&lblIsAcctDisabled, "lblIsAcctDisabled", "Is Acct Disabled?"},
        {&lbIsAcctLocked, "lbIsAcctLocked", "Is Acct Locked?"},
        {&lblLastLogon, "lblLastLogon", "Last Logon:"},
        {&lblLastLogoff, "lblLastLogoff", "Last Logoff:"},
        {&lblLogonHours, "lblLogonHours", "Login Hours:"},
        {&lblPassMinLen, "lblPassMinLen", "Pass. Min. Length:"},
        {&lblIsPassRequired, "lblIsPassRequired", "Password Required?"},
        {&lblPassExpireDate, "lblPassExpireDate", "Pass. Expire Date:"},
        {&lblUserExpireDate, "lblUserExpireDate", "User Expire Date:"},
        {&lblHomeDirectory, "lblHomeDirectory", "Home Directory:"},
        {&lblLogonScript, "lblLogonScript", "Login Script:"},
        {&lblMaxStorage, "lblMaxStorage", "Max Storage:"},
        {&lblProfile, "lblProfile", "Profile Path:"},
    };
    // Two columns of caption and value below the text boxes; login hours get a whole row.
    int row = 2;
    int column = 0;
    for (const Value& v : values) {
        QLabel* label = valueLabel(QString::fromUtf8(v.name), frame);
        *v.label = label;
        QLabel* text = caption(QString::fromUtf8(v.text), label, frame);
        if (label == lblLogonHours) {
            if (column != 0) ++row;
            grid->addWidget(text, row, 0);
            grid->addWidget(label, row, 1, 1, 4);
            ++row;
            column = 0;
            continue;
        }
        grid->addWidget(text, row, column * 2);
        grid->addWidget(label, row, column * 2 + 1, 1, column == 0 ? 1 : 2);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row + 1, 1);
    return frame;
}

QFrame* frmUsers::buildSecondaryFrame() {
    auto* frame = named(new QFrame(this), QStringLiteral("fraUserInfo(2)"));
    frame->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frame);
    struct Value {
        QLabel** label;
        const char* name;
        const char* text;
    };
    const Value values[] = {
        {&lblADsPath, "lblADsPath", "ADs Path:"},
        {&lblADsClass, "lblADsClass", "ADS Class:"},
        {&lblPrimaryGroupID, "lblPrimaryGroupID", "Primary GroupID:"},
        {&lblHomeDirDrive, "lblHomeDirDrive", "Home Dir Drive:"},
        {&lblParameters, "lblParameters", "Parameters:"},
        {&lblPasswordAge, "lblPasswordAge", "Password Age:"},
        {&lblPasswordExpired, "lblPasswordExpired", "Password Expired:"},
    };
    int row = 0;
    for (const Value& v : values) {
        QLabel* label = valueLabel(QString::fromUtf8(v.name), frame);
        *v.label = label;
        grid->addWidget(caption(QString::fromUtf8(v.text), label, frame), row, 0);
        grid->addWidget(label, row, 1);
        ++row;
    }
    lstUserFlags = named(new QListWidget(frame), QStringLiteral("lstUserFlags"));
    grid->addWidget(caption(QStringLiteral("User Flags:"), lstUserFlags, frame), row, 0,
                    Qt::AlignTop);
    grid->addWidget(lstUserFlags, row, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

QFrame* frmUsers::buildMembershipFrame() {
    auto* frame = named(new QFrame(this), QStringLiteral("fraUserInfo(3)"));
    frame->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frame);
    lstBelongsToGroups = named(new QListWidget(frame), QStringLiteral("lstBelongsToGroups"));
    lstAllGroups = named(new QListWidget(frame), QStringLiteral("lstAllGroups"));
    grid->addWidget(caption(QStringLiteral("Belongs to Groups:"), lstBelongsToGroups, frame), 0, 0);
    grid->addWidget(caption(QStringLiteral("Available Groups:"), lstAllGroups, frame), 0, 1);
    grid->addWidget(lstBelongsToGroups, 1, 0);
    grid->addWidget(lstAllGroups, 1, 1);
    m_belongsTo = std::make_unique<ui::QtListBox>(lstBelongsToGroups);
    m_allGroups = std::make_unique<ui::QtListBox>(lstAllGroups);
    return frame;
}

void frmUsers::connectHandlers() {
    auto handler = [this](void (frmUsers::*member)()) {
        return [this, member] { ui::guard([this, member] { (this->*member)(); }); };
    };
    // The per-user controls work only while a user is selected.
    enableUserControls(false);
    connect(lstUsers, &QListWidget::currentRowChanged, this, [this](int row) {
        enableUserControls(row >= 0);
        if (row >= 0) ui::guard([this] { lstUsers_Click(); });
    });
    connect(txtDesc, &QLineEdit::textChanged, this, &frmUsers::textChanged);
    connect(txtFullName, &QLineEdit::textChanged, this, &frmUsers::textChanged);
    connect(cmdUpdate, &QPushButton::clicked, this, handler(&frmUsers::cmdUpdate_Click));
    for (QCheckBox* box :
         {chkPwdNeverExpires, chkCannotChangePwd, chkMustChangePwd, chkAcctEnabled})
        connect(box, &QCheckBox::clicked, this,
                [this, box] { ui::guard([this, box] { checkBoxClicked(box); }); });
    connect(cmdExpireUserAcct, &QPushButton::clicked, this,
            handler(&frmUsers::cmdExpireUserAcct_Click));
    connect(cmdClearLockout, &QPushButton::clicked, this,
            handler(&frmUsers::cmdClearLockout_Click));
    connect(cmdChangePwd, &QPushButton::clicked, this,
            [this] { ui::guard([this] { passwordClicked(true); }); });
    connect(cmdSetPassword, &QPushButton::clicked, this,
            [this] { ui::guard([this] { passwordClicked(false); }); });
    connect(cmdAddUser, &QPushButton::clicked, this, handler(&frmUsers::cmdAddUser_Click));
    connect(cmdRenameUser, &QPushButton::clicked, this, handler(&frmUsers::cmdRenameUser_Click));
    connect(cmdDeleteUser, &QPushButton::clicked, this, handler(&frmUsers::cmdDeleteUser_Click));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this](int index) { ui::guard([this, index] { TabStrip1_Click(index); }); });
}

// ---------------------------------------------------------------------------------------------
// Load, unload and the lists

void frmUsers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded) ui::guard([this] { Load(); });
}

// The close button is the window's cancel button: Esc presses it.
void frmUsers::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void frmUsers::closeEvent(QCloseEvent* event) {
    m_users.reset();
    m_groups.reset();
    m_loaded = false;
    QWidget::closeEvent(event);
}

void frmUsers::Load() {
    m_users = std::make_unique<cUsers>();
    m_groups = std::make_unique<cGroups>();
    m_loaded = true;
    showFrame(TabStrip1->currentIndex());
    RefreshUserLists();
}

void frmUsers::RefreshUserLists() {
    m_loadedUseDomain = m_useDomain;
    m_loadedComputerName = m_computerName;
    m_loadedDomainName = m_domainName;
    m_users->EnumUsers(*m_userList, m_domainName, m_computerName, m_useDomain);
    m_groups->EnumAllGroups(*m_allGroups, m_domainName, m_computerName, m_useDomain);
    if (m_userList->ListCount() >= 1) m_userList->SetListIndex(0);
}

void frmUsers::enableUserControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             chkPwdNeverExpires, chkCannotChangePwd, chkMustChangePwd, chkAcctEnabled,
             cmdExpireUserAcct, cmdChangePwd, cmdSetPassword, cmdDeleteUser, cmdRenameUser})
        control->setEnabled(enabled);
    if (!enabled) cmdClearLockout->setEnabled(false);
}

bool frmUsers::hasEntry() const {
    return m_users && m_userList->ListIndex() >= 0;
}

QString frmUsers::entry() const {
    return m_userList->List(m_userList->ListIndex());
}

QString frmUsers::userName() const {
    return m_users->GetSamAccountName(entry());
}

// ---------------------------------------------------------------------------------------------
// The selected user

void frmUsers::lstUsers_Click() {
    if (!hasEntry()) return;
    {
        ui::WaitCursor wait(this);
        m_users->UserInfo(m_domainName, m_computerName, userName(), entry(), m_useDomain);
        fillLabels();
        fillBoxes();
        cmdClearLockout->setEnabled(m_users->IsAcctLocked);
        cmdUpdate->setEnabled(false);
    }
    if (TabStrip1->currentIndex() == 2) ShowGroupMembership();
}

void frmUsers::fillLabels() {
    const cUsers& u = *m_users;
    setValue(lblADsClass, u.ADsClass);
    setValue(lblADsPath, u.ADsPath);
    setValue(lblHomeDirectory, u.HomeDirectory);
    setValue(lblLogonHours, u.LogonHours);
    setValue(lblLogonScript, u.LogonScript);
    setValue(lblMaxStorage, QString::number(u.MaxStorage));
    setValue(lblPassMinLen, QString::number(u.PassMinLength));
    setValue(lblProfile, u.ProfilePath);
    auto dateOrNotAvailable = [](const directory::Variant& v) {
        return usertext::holdsDate(v) ? usertext::dateText(v) : kNotAvailable;
    };
    setValue(lblLastLogoff, dateOrNotAvailable(u.LastLogoff));
    setValue(lblLastLogon, dateOrNotAvailable(u.LastLogon));
    const bool expires = usertext::holdsDate(u.AccountExpireDate);
    cmdExpireUserAcct->setText(expires ? kDontExpireCaption : kExpireCaption);
    setValue(lblUserExpireDate, dateOrNotAvailable(u.AccountExpireDate));
    {
        FlagScope loading(IsLoading);
        const bool holdsSomething = !u.PassExpireDate.isEmpty() && !u.PassExpireDate.isNull();
        setValue(lblPassExpireDate, u.PwdDoesnotExpire ? kNotAvailable
                                    : holdsSomething   ? usertext::dateOrText(u.PassExpireDate)
                                                       : QStringLiteral("Unknown"));
    }
    setValue(lblIsAcctDisabled, trueFalse(u.IsAcctDisabled));
    setValue(lblIsPassRequired, trueFalse(u.IsPassRequired));
    setValue(lbIsAcctLocked, trueFalse(u.IsAcctLocked));
    setValue(lblPrimaryGroupID,
             usertext::primaryGroupText(u.PrimaryGroupID, u.PrimaryGroupIdText()));
    setValue(lblHomeDirDrive, u.HomeDirDrive);
    setValue(lblParameters, u.Parameters);
    setValue(lblPasswordAge, usertext::passwordAgeText(u.PasswordAge));
    lstUserFlags->clear();
    for (const QString& text : u.UserFlags()) lstUserFlags->addItem(text.trimmed());
}

void frmUsers::fillBoxes() {
    const cUsers& u = *m_users;
    FlagScope loading(IsLoading);
    txtDesc->setText(u.Description);
    txtFullName->setText(u.FullName);
    chkAcctEnabled->setChecked(!u.IsAcctDisabled);
    chkPwdNeverExpires->setChecked(u.PwdDoesnotExpire);
    chkCannotChangePwd->setChecked(u.CannotChangePwd);
    chkMustChangePwd->setChecked(u.IsPasswordExpired);
}

void frmUsers::ShowGroupMembership() {
    if (!hasEntry()) return;
    ui::WaitCursor wait(this);
    m_groups->EnumBelongGroups(*m_allGroups, *m_belongsTo, m_domainName, m_computerName, userName(),
                               entry(), m_useDomain);
}

void frmUsers::TabStrip1_Click(int index) {
    showFrame(index);
    if (index != 2) return;
    ui::processPendingEvents();
    fraUserInfo[2]->repaint();
    repaint();
    lstBelongsToGroups->clear();
    ui::processPendingEvents();
    ShowGroupMembership();
}

void frmUsers::showFrame(int index) {
    for (int i = 0; i < 3; ++i)
        if (i != index) fraUserInfo[i]->hide();
    if (index >= 0 && index < 3) fraUserInfo[index]->show();
}

// ---------------------------------------------------------------------------------------------
// Changes

void frmUsers::textChanged() {
    IsTextChanged = true;
    cmdUpdate->setEnabled(true);
}

void frmUsers::cmdUpdate_Click() {
    if (IsLoading || !IsTextChanged || !hasEntry()) return;
    IsTextChanged = false;
    const QString desc = txtDesc->text();
    const QString fullName = txtFullName->text();
    const QString user = userName();
    const QString adsiUser = entry();
    const bool descChanged =
        m_users->ChangeDesc(m_domainName, m_computerName, user, adsiUser, desc, m_useDomain);
    const bool nameChanged = m_users->ChangeFullName(m_domainName, m_computerName, user, adsiUser,
                                                     fullName, m_useDomain);
    if (descChanged || nameChanged) RefreshUserLists();
    cmdUpdate->setEnabled(false);
}

void frmUsers::checkBoxClicked(QCheckBox* box) {
    if (IsLoading) return;
    if (!hasEntry()) return;
    const bool ticked = box->isChecked();
    FlagScope loading(IsLoading);
    bool succeeded = false;
    // A failure the operation does not report itself is shown here, and the refresh still
    // runs so that the boxes show the account as it is.
    ui::guard([&] { succeeded = callCheckBoxOperation(box, ticked); });
    if (box != chkAcctEnabled || succeeded) RefreshUserLists();
}

bool frmUsers::callCheckBoxOperation(QCheckBox* box, bool ticked) {
    const QString user = userName();
    const QString adsiUser = entry();
    if (box == chkAcctEnabled)
        return m_users->SetAcctEnabled(m_domainName, m_computerName, user, adsiUser, ticked,
                                       m_useDomain);
    if (box == chkCannotChangePwd)
        return m_users->CantChangePwd(m_domainName, m_computerName, user, adsiUser, ticked,
                                      m_useDomain);
    if (box == chkMustChangePwd)
        return m_users->MustChangePwd(m_domainName, m_computerName, user, adsiUser, ticked,
                                      m_useDomain);
    return m_users->PasswordNeverExpires(ticked, m_domainName, m_computerName, user, adsiUser,
                                         m_useDomain);
}

void frmUsers::cmdExpireUserAcct_Click() {
    if (IsLoading || !hasEntry()) return;
    const QString shown = lblUserExpireDate->text().trimmed();
    const bool notExpiring =
        shown.isEmpty() || shown.compare(kNotAvailable, Qt::CaseInsensitive) == 0;
    int32_t days = 0;
    if (notExpiring) {
        frmUserExpires dialog(*this);
        ui::runModal(dialog);
        if (!m_isChangeUserOK) return;
        days = m_daysToExpire;
    }
    FlagScope loading(IsLoading);
    // On failure the caption stays as it is: it still matches the label, which shows the
    // account's unchanged state.
    if (m_users->UserExpiresDate(m_domainName, m_computerName, userName(), entry(), notExpiring,
                                 days, m_useDomain))
        RefreshUserLists();
}

void frmUsers::cmdClearLockout_Click() {
    if (!hasEntry()) return;
    if (m_users->UnlockAccount(m_domainName, m_computerName, userName(), entry(), m_useDomain))
        RefreshUserLists();
}

void frmUsers::passwordClicked(bool isChangePwd) {
    if (!hasEntry()) return;
    ui::msgBox(isChangePwd
                   ? QStringLiteral("You must be an administrator to change any password but your "
                                    "own.")
                   : QStringLiteral("You must be an administrator to SET a password."));
    frmChangePassword dialog(*this);
    dialog.setIsChangePwd(isChangePwd);
    dialog.setUserName(userName());
    dialog.setAdsiUserName(entry());
    dialog.setDomainName(m_domainName);
    dialog.setComputerName(m_computerName);
    dialog.setIsDomain(m_useDomain);
    ui::runModal(dialog);
}

void frmUsers::cmdAddUser_Click() {
    if (!m_users) return;
    frmCreateNewUser dialog(*this);
    dialog.setDomainName(m_domainName);
    dialog.setComputerName(m_computerName);
    dialog.setIsDomain(m_useDomain);
    ui::runModal(dialog);
    if (m_isChangeUserOK) RefreshUserLists();
}

void frmUsers::cmdRenameUser_Click() {
    if (!hasEntry()) return;
    frmRenameUser dialog(*this);
    dialog.setCommonName(m_users->GetCommonName(entry()));
    dialog.setUserDesc(txtDesc->text());
    dialog.setUserFullName(txtFullName->text());
    dialog.setAdsiOldName(entry());
    dialog.setUserOldName(userName());
    dialog.setDomainName(m_domainName);
    dialog.setComputerName(m_computerName);
    dialog.setIsDomain(m_useDomain);
    ui::runModal(dialog);
    if (m_isChangeUserOK) RefreshUserLists();
}

void frmUsers::cmdDeleteUser_Click() {
    if (!hasEntry()) return;
    const QString adsiUser = entry();
    if (!ui::question(QStringLiteral("Are you SURE you want to delete the user, '") + adsiUser +
                      QStringLiteral("'?")))
        return;
    m_users->DeleteUser(m_domainName, m_computerName, userName(), adsiUser, m_useDomain);
    RefreshUserLists();
}

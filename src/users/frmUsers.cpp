#include "users/frmUsers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

#include "browse/gui/SingleWindow.h"
#include "core/Blanks.h"
#include "directory/DirError.h"
#include "groups/cGroups.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/ValueLabel.h"
#include "users/UserText.h"
#include "users/cUsers.h"
#include "users/frmChangePassword.h"
#include "users/frmCreateNewUser.h"
#include "users/frmRenameUser.h"
#include "users/frmUserExpires.h"

namespace {

const QString kExpireCaption = QStringLiteral("E&xpire User Acct.");
const QString kDontExpireCaption = QStringLiteral("Don't E&xpire User Acct.");
const QString kNotAvailable = QStringLiteral("N/A");

// Holds the one window. QPointer turns null when the window is destroyed, so the slot never points
// at a dead object.
QPointer<frmUsers>& instanceSlot() {
    static QPointer<frmUsers> slot;
    return slot;
}

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Sets a flag for the scope and puts back what it held when the scope ends, also when a
// handler leaves by a directory failure: a refresh inside a change must not clear the flag
// the change still relies on.
class FlagScope {
  public:
    // Scopes may nest: if the flag is already true, the inner scope remembers true and restores
    // true, and only the outermost one brings it back to false.
    explicit FlagScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_before; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& m_flag;
    bool m_before;
};

}  // namespace

// Qt::Window makes this a window of its own even though it has an owner. The handlers are
// connected last because they need the controls to exist.
frmUsers::frmUsers(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmUsers"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Administer Users"));
    buildControls();
    connectHandlers();
}

// Defined here because destroying the unique_ptr members needs the complete types cUsers and
// cGroups.
frmUsers::~frmUsers() = default;

frmUsers& frmUsers::open(QWidget* owner, const core::HandOver& handOver) {
    return browse::openSingleWindow(instanceSlot(), owner, handOver);
}

void frmUsers::setHandOver(const core::HandOver& handOver) {
    m_handOver = handOver;
    m_useDomain = handOver.UseDomain.value_or(false);
    m_computerName = handOver.ComputerName;
    m_domainName = handOver.DomainName;
}

// Returns null while no window exists, so callers must test the result.
frmUsers* frmUsers::current() {
    return instanceSlot().data();
}

// ---------------------------------------------------------------------------------------------
// Load, unload and the lists

void frmUsers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded) ui::guard([this] { Load(); });
}

// The close button is the window's cancel button.
void frmUsers::keyPressEvent(QKeyEvent* event) {
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

// Drops the directory objects and clears m_loaded, so that the next show builds them again and
// lists afresh. Until then hasEntry is false, and the handlers that test it do nothing.
void frmUsers::closeEvent(QCloseEvent* event) {
    m_users.reset();
    m_groups.reset();
    m_loaded = false;
    QWidget::closeEvent(event);
}

void frmUsers::Load() {
    m_loaded = true;
    showFrame(TabStrip1->currentIndex());
    reload();
}

// Must run before anything uses m_users or m_groups; RefreshUserLists dereferences both without a
// test.
void frmUsers::reload() {
    m_users = std::make_unique<cUsers>(m_handOver.snapshot);
    m_groups = std::make_unique<cGroups>(m_handOver.snapshot);
    RefreshUserLists();
}

void frmUsers::RefreshUserLists() {
    m_users->EnumUsers(*m_userList, m_domainName, m_computerName, m_useDomain);
    m_groups->EnumAllGroups(*m_allGroups, m_domainName, m_computerName, m_useDomain);
    if (m_userList->ListCount() >= 1)
        m_userList->SetListIndex(0);
    else
        // No user is chosen: nothing of one listed before (of another computer) may stay.
        clearShownUser();
}

void frmUsers::clearShownUser() {
    for (QLabel* label :
         {lblIsAcctDisabled, lbIsAcctLocked,   lblLastLogon,      lblLastLogoff,
          lblLogonHours,     lblPassMinLen,    lblIsPassRequired, lblPassExpireDate,
          lblUserExpireDate, lblHomeDirectory, lblLogonScript,    lblMaxStorage,
          lblProfile,        lblADsPath,       lblADsClass,       lblPrimaryGroupID,
          lblHomeDirDrive,   lblParameters,    lblPasswordAge,    lblPasswordExpired})
        ui::showValue(label, QString());
    FlagScope loading(IsLoading);
    for (QLineEdit* box : {txtDesc, txtFullName}) box->clear();
    for (QCheckBox* box :
         {chkAcctEnabled, chkPwdNeverExpires, chkCannotChangePwd, chkMustChangePwd})
        box->setChecked(false);
    lstUserFlags->clear();
    lstBelongsToGroups->clear();
    cmdExpireUserAcct->setText(kExpireCaption);
    enableUserControls(false);
    cmdUpdate->setEnabled(false);
}

void frmUsers::enableUserControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             chkPwdNeverExpires, chkCannotChangePwd, chkMustChangePwd, chkAcctEnabled,
             cmdExpireUserAcct, cmdChangePwd, cmdSetPassword, cmdDeleteUser, cmdRenameUser})
        control->setEnabled(enabled);
    // The lockout button is only switched off here. Enabling it depends on the account being
    // locked, which lstUsers_Click decides.
    if (!enabled) cmdClearLockout->setEnabled(false);
}

// The precondition of entry and userName: the directory object exists and a user is selected.
// Handlers test this before calling either.
bool frmUsers::hasEntry() const {
    return m_users && m_userList->ListIndex() >= 0;
}

QString frmUsers::entry() const {
    return m_userList->List(m_userList->ListIndex());
}

// Derives the account name from the list entry. The cUsers operations take both, this name and the
// entry as the ADSI name.
QString frmUsers::userName() const {
    return m_users->GetSamAccountName(entry());
}

// ---------------------------------------------------------------------------------------------
// The selected user

void frmUsers::lstUsers_Click() {
    if (!hasEntry()) return;
    {
        ui::WaitCursor wait(this);
        // Has to come first: it loads the account into the public fields of m_users, which the
        // lines below read.
        m_users->UserInfo(m_domainName, m_computerName, userName(), entry(), m_useDomain);
        fillLabels();
        fillBoxes();
        cmdClearLockout->setEnabled(m_users->IsAcctLocked);
        // textChanged enables this button, so it is switched off only after fillBoxes has written
        // the texts.
        cmdUpdate->setEnabled(false);
    }
    // Membership is asked for only while the groups tab is showing, as the query is slow.
    // TabStrip1_Click makes up for it when the user changes to that tab.
    if (TabStrip1->currentIndex() == 2) ShowGroupMembership();
}

void frmUsers::fillLabels() {
    const cUsers& u = *m_users;
    ui::showValue(lblADsClass, u.ADsClass);
    ui::showValue(lblADsPath, u.ADsPath);
    ui::showValue(lblHomeDirectory, u.HomeDirectory);
    ui::showValue(lblLogonHours, u.LogonHours);
    ui::showValue(lblLogonScript, u.LogonScript);
    ui::showValue(lblMaxStorage, QString::number(u.MaxStorage));
    ui::showValue(lblPassMinLen, QString::number(u.PassMinLength));
    ui::showValue(lblProfile, u.ProfilePath);
    auto dateOrNotAvailable = [](const directory::Variant& v) {
        return users::holdsDate(v) ? users::dateText(v) : kNotAvailable;
    };
    ui::showValue(lblLastLogoff, dateOrNotAvailable(u.LastLogoff));
    ui::showValue(lblLastLogon, dateOrNotAvailable(u.LastLogon));
    const bool expires = users::holdsDate(u.AccountExpireDate);
    cmdExpireUserAcct->setText(expires ? kDontExpireCaption : kExpireCaption);
    ui::showValue(lblUserExpireDate, dateOrNotAvailable(u.AccountExpireDate));
    {
        FlagScope loading(IsLoading);
        const bool holdsSomething = !u.PassExpireDate.isEmpty() && !u.PassExpireDate.isNull();
        ui::showValue(lblPassExpireDate, u.PwdDoesnotExpire ? kNotAvailable
                                         : holdsSomething   ? users::dateOrText(u.PassExpireDate)
                                                            : QStringLiteral("Unknown"));
    }
    ui::showValue(lblIsAcctDisabled, trueFalse(u.IsAcctDisabled));
    ui::showValue(lblIsPassRequired, trueFalse(u.IsPassRequired));
    ui::showValue(lbIsAcctLocked, trueFalse(u.IsAcctLocked));
    ui::showValue(lblPrimaryGroupID,
                  users::primaryGroupText(u.PrimaryGroupID, u.PrimaryGroupIdText()));
    ui::showValue(lblHomeDirDrive, u.HomeDirDrive);
    ui::showValue(lblParameters, u.Parameters);
    ui::showValue(lblPasswordAge, users::passwordAgeText(u.PasswordAge));
    lstUserFlags->clear();
    for (const QString& text : u.UserFlags()) lstUserFlags->addItem(core::trimBlanks(text));
}

void frmUsers::fillBoxes() {
    const cUsers& u = *m_users;
    // While this is set, cmdUpdate_Click and checkBoxClicked return at once, so filling the
    // controls cannot be taken for a change by the user.
    FlagScope loading(IsLoading);
    txtDesc->setText(u.Description);
    txtFullName->setText(u.FullName);
    // A text longer than its box shows from its start.
    txtDesc->setCursorPosition(0);
    txtFullName->setCursorPosition(0);
    // The box states the opposite of the field: a disabled account leaves it clear.
    chkAcctEnabled->setChecked(!u.IsAcctDisabled);
    chkPwdNeverExpires->setChecked(u.PwdDoesnotExpire);
    chkCannotChangePwd->setChecked(u.CannotChangePwd);
    chkMustChangePwd->setChecked(u.IsPasswordExpired);
}

void frmUsers::ShowGroupMembership() {
    if (!hasEntry()) return;
    ui::WaitCursor wait(this);
    // Asking every group about the user is slow on a large domain.
    ui::WaitCursor screenWait;
    // Goes through the groups already listed in m_allGroups, so RefreshUserLists must have filled
    // that list for the same target.
    m_groups->EnumBelongGroups(*m_allGroups, *m_belongsTo, m_domainName, m_computerName, userName(),
                               entry(), m_useDomain);
}

// Index 2 is the groups page. Events are processed and the page repainted before the slow query,
// so that the new tab is visible during the wait, and the list is cleared so that no earlier
// user's groups stand in it meanwhile.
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

// Hides the other frames before showing the wanted one. An index outside 0 to 2, such as -1 for no
// current tab, leaves all three hidden.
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
    // Nothing is written unless a text was edited since the last update and a user is selected.
    if (IsLoading || !IsTextChanged || !hasEntry()) return;
    IsTextChanged = false;
    const QString desc = txtDesc->text();
    const QString fullName = txtFullName->text();
    const QString user = userName();
    const QString adsiUser = entry();
    // Each result goes into its own variable so that both operations run; joined in one ||
    // expression, a successful first change would skip the second. One success is enough to
    // refresh.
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
    // Read before the operation, because a refresh may set the box again from the account.
    const bool ticked = box->isChecked();
    // Stays set through both the operation and the refresh, so a box reset on the way cannot start
    // another change.
    FlagScope loading(IsLoading);
    bool succeeded = false;
    // A failure the operation does not report itself is shown here, and the refresh still
    // runs so that the boxes show the account as it is.
    ui::guard([&] { succeeded = callCheckBoxOperation(box, ticked); });
    if (box != chkAcctEnabled || succeeded) RefreshUserLists();
}

// Maps the box to its operation. The last return takes every box not named above, which means
// chkPwdNeverExpires, so a new box needs its own branch before it. That last operation also takes
// the tick as its first argument, not after the names.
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
    const QString shown = core::trimBlanks(lblUserExpireDate->text());
    // The label decides the direction. An empty text or "N/A" means no expiry is set, so the
    // dialog asks for the days; a shown date means the expiry is to be removed, and the call goes
    // out with notExpiring false and 0 days.
    const bool notExpiring =
        shown.isEmpty() || shown.compare(kNotAvailable, Qt::CaseInsensitive) == 0;
    int32_t days = 0;
    if (notExpiring) {
        frmUserExpires dialog(*this);
        ui::runModal(dialog);
        // This dialog sets the flag on OK and on Cancel, so the value belongs to this run. The
        // days are read only after a true.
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
    // After a failure the lists are not reloaded and the selection stays where it is.
    if (m_users->UnlockAccount(m_domainName, m_computerName, userName(), entry(), m_useDomain))
        RefreshUserLists();
}

// Serves both password buttons, and the flag picks the notice and the dialog's mode. The setters
// must run before runModal, because the dialog arranges its boxes on its first show. The dialog
// makes the change and reports a failure itself, so nothing is refreshed here.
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
    // Adding needs no selected user, so it also works on an empty list; only the loaded state is
    // required.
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
    // The common name is only shown as the old name. The rename itself works with the entry and
    // the account name passed below.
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
    // Taken once, so the name in the question and the name that is deleted are the same.
    const QString adsiUser = entry();
    if (!ui::question(QStringLiteral("Are you SURE you want to delete the user, '") + adsiUser +
                      QStringLiteral("'?")))
        return;
    m_users->DeleteUser(m_domainName, m_computerName, userName(), adsiUser, m_useDomain);
    // Runs whatever DeleteUser returned, so the list shows what the directory now holds.
    RefreshUserLists();
}

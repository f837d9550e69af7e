#include "users/frmChangePassword.h"

#include <QGridLayout>

#include "core/Blanks.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "users/UserDialogCaller.h"
#include "users/cUsers.h"
#include "users/gui/Look.h"

using ui::named;
using users::caption;

frmChangePassword::frmChangePassword(UserDialogCaller& owner)
    : QDialog(owner.dialogOwner()), m_owner(owner) {
    named(this, QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Change Password"));
    auto* grid = new QGridLayout(this);
    txtOldPassword = named(new QLineEdit(this), QStringLiteral("txtOldPassword"));
    txtPassword[0] = named(new QLineEdit(this), QStringLiteral("txtPassword(0)"));
    txtPassword[1] = named(new QLineEdit(this), QStringLiteral("txtPassword(1)"));
    lblOldPassword = caption(QStringLiteral("Old Password:"), txtOldPassword, this,
                             QStringLiteral("lblOldPassword"));
    grid->addWidget(lblOldPassword, 0, 0);
    grid->addWidget(txtOldPassword, 0, 1);
    grid->addWidget(caption(QStringLiteral("New Password:"), txtPassword[0], this), 1, 0);
    grid->addWidget(txtPassword[0], 1, 1);
    grid->addWidget(caption(QStringLiteral("Confirm New Pwd:"), txtPassword[1], this), 2, 0);
    grid->addWidget(txtPassword[1], 2, 1);
    for (QLineEdit* box : {txtOldPassword, txtPassword[0], txtPassword[1]}) {
        users::makePasswordBox(box);
        box->setMinimumWidth(200);
    }

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    users::addButtonRow(grid, cmdOK, cmdCancel);
    ui::applyFixedFrame(this);

    connect(cmdOK, &QPushButton::clicked, this, ui::guarded(this, &frmChangePassword::cmdOK_Click));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmChangePassword::showEvent(QShowEvent* event) {
    // Show events can come more than once, and m_loaded keeps the setup to the first.
    if (!m_loaded) Load();
    QDialog::showEvent(event);
}

// Applies the mode, which the constructor cannot know because setIsChangePwd is called after it. A
// reset only hides the old password's label and box; both still exist, so cmdOK_Click can read the
// box in either mode.
void frmChangePassword::Load() {
    m_loaded = true;
    setWindowTitle(m_isChangePwd ? QStringLiteral("Change Password")
                                 : QStringLiteral("Reset Password"));
    lblOldPassword->setVisible(m_isChangePwd);
    txtOldPassword->setVisible(m_isChangePwd);
}

// Refused input returns before anything is reported or closed, so the user can correct it. Once
// the cUsers call has returned, the dialog closes on success and on failure alike.
void frmChangePassword::cmdOK_Click() {
    const QString oldPassword = txtOldPassword->text();
    const QString newPassword = txtPassword[0]->text();
    if (newPassword.compare(txtPassword[1]->text(), Qt::CaseInsensitive) != 0)
        return ui::msgBox(QStringLiteral("The passwords do not match!"));
    // Trimming serves this test only: a password with blanks at its ends is passed on with them,
    // while one made of blanks alone is refused.
    if (core::trimBlanks(newPassword).isEmpty())
        return ui::msgBox(QStringLiteral("Cannot set a blank password"));
    cUsers users(m_owner.snapshot());
    const bool done =
        m_isChangePwd ? users.ChangePassword(m_domainName, m_computerName, m_userName,
                                             m_adsiUserName, oldPassword, newPassword, m_isDomain)
                      : users.SetPassword(m_domainName, m_computerName, m_userName, m_adsiUserName,
                                          newPassword, m_isDomain);
    if (!done)
        ui::msgBox((m_isChangePwd ? QStringLiteral("Failed to CHANGE password for the user, ")
                                  : QStringLiteral("Failed to SET password for the user, ")) +
                   m_userName + QStringLiteral("."));
    m_owner.setIsChangeUserOK(done);
    accept();
}

void frmChangePassword::cmdCancel_Click() {
    m_owner.setIsChangeUserOK(false);
    // The base class is named because this class's own reject calls cmdCancel_Click, and a plain
    // reject() here would recurse without end.
    QDialog::reject();
}

void frmChangePassword::reject() {
    cmdCancel_Click();
}

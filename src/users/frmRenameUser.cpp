#include "users/frmRenameUser.h"

#include <QGridLayout>

#include "core/Blanks.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ValueLabel.h"
#include "users/UserDialogCaller.h"
#include "users/cUsers.h"
#include "users/gui/Look.h"

using ui::named;
using users::caption;

frmRenameUser::frmRenameUser(UserDialogCaller& owner)
    : QDialog(owner.dialogOwner()), m_owner(owner) {
    named(this, QStringLiteral("frmRenameUser"));
    setWindowTitle(QStringLiteral("Rename User:"));
    auto* grid = new QGridLayout(this);
    lblUserOldName = ui::showsValue(named(new QLabel(this), QStringLiteral("lblUserOldName")));
    lblUserOldName->setTextFormat(Qt::PlainText);
    txtUserName = named(new QLineEdit(this), QStringLiteral("txtUserName"));
    txtUserFullName = named(new QLineEdit(this), QStringLiteral("txtUserFullName"));
    txtUserDesc = named(new QLineEdit(this), QStringLiteral("txtUserDesc"));
    auto row = [&](QWidget* control, const char* text) {
        const int r = grid->rowCount();
        grid->addWidget(caption(QString::fromUtf8(text), control, this), r, 0);
        grid->addWidget(control, r, 1);
    };
    row(lblUserOldName, "User Old Name:");
    row(txtUserName, "User New Name:");
    row(txtUserFullName, "User Full Name:");
    row(txtUserDesc, "User Description:");
    for (QLineEdit* box : {txtUserName, txtUserFullName, txtUserDesc}) box->setMinimumWidth(240);

    cmdUpdate = named(new QPushButton(QStringLiteral("Update"), this), QStringLiteral("cmdUpdate"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    users::addButtonRow(grid, cmdUpdate, cmdCancel);
    ui::applyFixedFrame(this);

    connect(cmdUpdate, &QPushButton::clicked, this,
            ui::guarded(this, &frmRenameUser::cmdUpdate_Click));
    // Cancel (and Esc) close without reporting anything.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRenameUser::showEvent(QShowEvent* event) {
    // A later show event must not load again, as that would overwrite what the user has typed.
    if (!m_loaded) Load();
    QDialog::showEvent(event);
}

// Copies in the setters' values, which arrive after construction. The new name starts empty, so
// the user has to type one before Update is accepted.
void frmRenameUser::Load() {
    m_loaded = true;
    txtUserDesc->setText(m_userDesc);
    txtUserFullName->setText(m_userFullName);
    // A text longer than its box shows from its start.
    txtUserDesc->setCursorPosition(0);
    txtUserFullName->setCursorPosition(0);
    lblUserOldName->setText(m_commonName);
    txtUserName->clear();
}

void frmRenameUser::cmdUpdate_Click() {
    const QString newName = txtUserName->text();
    // Only the test trims; the new name itself is passed on as typed.
    if (core::trimBlanks(newName).isEmpty())
        return ui::msgBox(QStringLiteral("You cannot have a blank UserID."));
    cUsers users(m_owner.snapshot());
    // The argument order differs from the other cUsers calls: the ADSI name stands before the user
    // name, and the description before the full name. All are strings, so a swap would still
    // compile.
    const bool renamed =
        users.RenameUser(m_domainName, m_computerName, m_adsiOldName, m_userOldName, newName,
                         txtUserDesc->text(), txtUserFullName->text(), m_isDomain);
    m_owner.setIsChangeUserOK(renamed);
    accept();
}

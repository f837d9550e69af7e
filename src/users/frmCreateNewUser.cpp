#include "users/frmCreateNewUser.h"

#include <QGridLayout>

#include "core/Blanks.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "users/UserDialogCaller.h"
#include "users/cUsers.h"
#include "users/gui/Look.h"

using ui::named;
using users::caption;

frmCreateNewUser::frmCreateNewUser(UserDialogCaller& owner)
    : QDialog(owner.dialogOwner()), m_owner(owner) {
    named(this, QStringLiteral("frmCreateNewUser"));
    setWindowTitle(QStringLiteral("Create New Domain User"));
    auto* grid = new QGridLayout(this);
    auto row = [&](QLineEdit* box, const char* text) {
        const int r = grid->rowCount();
        grid->addWidget(caption(QString::fromUtf8(text), box, this), r, 0);
        grid->addWidget(box, r, 1);
    };
    txtUserName = named(new QLineEdit(this), QStringLiteral("txtUserName"));
    txtUserFullName = named(new QLineEdit(this), QStringLiteral("txtUserFullName"));
    txtUserDesc = named(new QLineEdit(this), QStringLiteral("txtUserDesc"));
    txtPassword[0] = named(new QLineEdit(this), QStringLiteral("txtPassword(0)"));
    txtPassword[1] = named(new QLineEdit(this), QStringLiteral("txtPassword(1)"));
    for (QLineEdit* box : txtPassword) users::makePasswordBox(box);
    for (QLineEdit* box : {txtUserName, txtUserFullName, txtUserDesc}) box->setMinimumWidth(240);
    row(txtUserName, "User Name:");
    row(txtUserFullName, "User Full Name:");
    row(txtUserDesc, "User Description:");
    row(txtPassword[0], "Password:");
    row(txtPassword[1], "Confirm Pwd:");

    cmdAdd = named(new QPushButton(QStringLiteral("&Add"), this), QStringLiteral("cmdAdd"));
    cmdQuit = named(new QPushButton(QStringLiteral("Quit"), this), QStringLiteral("cmdQuit"));
    users::addButtonRow(grid, cmdAdd, cmdQuit);
    ui::applyFixedFrame(this);

    connect(cmdAdd, &QPushButton::clicked, this,
            ui::guarded(this, &frmCreateNewUser::cmdAdd_Click));
    // Quit (and Esc) close without reporting anything.
    connect(cmdQuit, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs the checks in order and stops at the first that fails, so the user sees one message at a
// time and no directory call is made with refused input.
void frmCreateNewUser::cmdAdd_Click() {
    const QString name = core::trimBlanks(txtUserName->text());
    const QString fullName = core::trimBlanks(txtUserFullName->text());
    const QString desc = core::trimBlanks(txtUserDesc->text());
    // Unlike the three texts above, the password is kept as typed, so blanks at its ends are part
    // of it.
    const QString password = txtPassword[0]->text();
    if (name.isEmpty()) return ui::msgBox(QStringLiteral("You must enter a non-blank user name"));
    if (password.compare(txtPassword[1]->text(), Qt::CaseInsensitive) != 0)
        return ui::msgBox(QStringLiteral("The passwords do not match!"));
    if (core::trimBlanks(password).isEmpty())
        return ui::msgBox(QStringLiteral("Cannot use a blank password"));
    cUsers users(m_owner.snapshot());
    // The one typed name fills both name arguments. The full name comes before the description
    // here, the reverse of the order in RenameUser.
    const bool created = users.CreateUser(m_domainName, m_computerName, name, name, fullName, desc,
                                          password, m_isDomain);
    if (!created) ui::msgBox(QStringLiteral("Failed to add the new user."));
    // Success and failure both close the dialog. The Users window refreshes its lists when this
    // flag is true.
    m_owner.setIsChangeUserOK(created);
    accept();
}

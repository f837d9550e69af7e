#include "computer_info/frmLogon.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "computer_info/LogonCaller.h"
#include "computer_info/SecretText.h"
#include "computer_info/gui/Look.h"
#include "core/Blanks.h"
#include "ui/gui/FixedFrame.h"

using ui::named;

frmLogon::frmLogon(LogonCaller& xio_frmCallingForm, QWidget* owner)
    : QDialog(owner), m_callingForm(xio_frmCallingForm) {
    named(this, QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("Logon"));
    txtUserID = named(new QLineEdit(this), QStringLiteral("txtUserID"));
    txtPassword = named(new QLineEdit(this), QStringLiteral("txtPassword"));
    computer_info::makePasswordBox(txtPassword);
    lblUserID = named(new QLabel(QStringLiteral("&UserID:"), this), QStringLiteral("lblUserID"));
    lblPassword =
        named(new QLabel(QStringLiteral("&Password:"), this), QStringLiteral("lblPassword"));
    lblUserID->setBuddy(txtUserID);
    lblPassword->setBuddy(txtPassword);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    txtUserID->setMinimumWidth(200);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUserID, 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->addWidget(cmdOK, 2, 1, Qt::AlignRight);
    ui::applyFixedFrame(this, ui::FixedFrame::ToolNoClose);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogon::cmdOK_Click);
}

frmLogon::~frmLogon() {
    // What was typed must not outlive the dialog in its box.
    txtPassword->clear();
}

// QDialog routes Esc and the close request through reject, so an empty body keeps the dialog open;
// cmdOK_Click leaves through accept instead.
void frmLogon::reject() {}

void frmLogon::cmdOK_Click() {
    m_callingForm.UserID(core::trimBlanks(txtUserID->text()));
    // The text shares its characters with the box: overwriting them overwrites the box's own.
    QString typed = txtPassword->text();
    QString password = core::trimBlanks(typed);
    m_callingForm.PW(password);
    computer_info::wipe(password);
    computer_info::wipe(typed);
    txtPassword->clear();
    accept();
}

#include "groups/frmAddGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Blanks.h"
#include "core/modMain.h"
#include "groups/AddGroupCaller.h"
#include "groups/gui/Look.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"

using ui::named;

frmAddGroup::frmAddGroup(QWidget* parent) : QDialog(parent) {
    named(this, QStringLiteral("frmAddGroup"));
    setWindowTitle(QStringLiteral("Add Group"));
    lblCaption[0] =
        named(new QLabel(QStringLiteral("Name:"), this), QStringLiteral("lblCaption(0)"));
    txtName = named(new QLineEdit(this), QStringLiteral("txtName"));
    lblCaption[1] =
        named(new QLabel(QStringLiteral("Description:"), this), QStringLiteral("lblCaption(1)"));
    txtDesc = named(new QLineEdit(this), QStringLiteral("txtDesc"));
    chkLocalGroup = named(new QCheckBox(QStringLiteral("Create Local Group?"), this),
                          QStringLiteral("chkLocalGroup"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    lblCaption[0]->setBuddy(txtName);
    lblCaption[1]->setBuddy(txtDesc);
    txtName->setMinimumWidth(260);
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblCaption[0], 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 2);
    grid->addWidget(lblCaption[1], 1, 0);
    grid->addWidget(txtDesc, 1, 1, 1, 2);
    grid->addWidget(chkLocalGroup, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 2, Qt::AlignRight);
    ui::applyFixedFrame(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmAddGroup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddGroup::reject);
}

void frmAddGroup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; loading again would clear the user's tick.
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void frmAddGroup::Form_Load() {
    chkLocalGroup->setChecked(false);
    if (modMain::IsLdapPath(m_domainName)) {
        // The hidden box stays unticked, so the answer for an LDAP domain is not local.
        chkLocalGroup->setEnabled(false);
        chkLocalGroup->setVisible(false);
    } else {
        // Only a domain has both local and global groups to choose between.
        chkLocalGroup->setEnabled(m_useDomain);
    }
}

void frmAddGroup::cmdOK_Click() {
    // Only the test trims: a name of blanks is refused, but another name goes on as typed, outer
    // blanks included.
    if (core::trimBlanks(txtName->text()).isEmpty()) {
        ui::msgBox(QStringLiteral("You cannot assign a blank group name!"));
        return;
    }
    // Marks the answer as given, so that a later reject cannot turn it into a cancel.
    m_answered = true;
    if (m_callingForm) {
        m_callingForm->setCancelAdd(false);
        m_callingForm->setGroupName(txtName->text());
        m_callingForm->setGroupDesc(txtDesc->text());
        m_callingForm->setIsLocal(chkLocalGroup->isChecked());
    }
    accept();
}

// Qt routes Escape and the title bar's close button here as well.
void frmAddGroup::reject() {
    if (!m_answered && m_callingForm) {
        m_callingForm->setCancelAdd(true);
        m_callingForm->setGroupName(QString());
        m_callingForm->setGroupDesc(QString());
    }
    m_answered = true;
    QDialog::reject();
}

#include "groups/frmAddUserToGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

#include "groups/cGroups.h"
#include "groups/gui/Look.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListView.h"
#include "ui/gui/QtListBox.h"
#include "users/cUsers.h"

using ui::named;

frmAddUserToGroup::frmAddUserToGroup(QWidget* parent) : QDialog(parent) {
    named(this, QStringLiteral("frmAddUserToGroup"));
    setWindowTitle(QStringLiteral("Add User To Group:"));
    lblCaption =
        named(new QLabel(QStringLiteral("Available Users:"), this), QStringLiteral("lblCaption"));
    lstAllUsers = named(new ui::ListView(this), QStringLiteral("lstAllUsers"));
    cmdAdd = named(new QPushButton(QStringLiteral("&Add"), this), QStringLiteral("cmdAdd"));
    cmdExit = named(new QPushButton(QStringLiteral("Exit"), this), QStringLiteral("cmdExit"));
    lblCaption->setBuddy(lstAllUsers);
    lstAllUsers->setFixedSize(320, 260);
    cmdAdd->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblCaption, 0, 0);
    grid->addWidget(lstAllUsers, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, 2, 0);
    ui::applyFixedFrame(this);

    connect(cmdAdd, &QPushButton::clicked, this,
            ui::guarded(this, &frmAddUserToGroup::cmdAdd_Click));
    connect(cmdExit, &QPushButton::clicked, this, &frmAddUserToGroup::reject);
}

// Defaulted here, where cUsers and cGroups are complete types; the header only forward-declares
// them, which is not enough to destroy its unique_ptr members.
frmAddUserToGroup::~frmAddUserToGroup() = default;

void frmAddUserToGroup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    ui::guard([this] { Form_Load(); });
}

void frmAddUserToGroup::Form_Load() {
    // The group name arrives by setter after construction, so the title is completed here.
    setWindowTitle(QStringLiteral("Add User To Group: ") + m_groupName);
    m_users = std::make_unique<cUsers>(m_snapshot);
    m_groups = std::make_unique<cGroups>(m_snapshot);
    ui::QtListBox users(lstAllUsers);
    m_users->EnumUsers(users, m_domainName, m_computerName, m_useDomain);
}

void frmAddUserToGroup::cmdAdd_Click() {
    if (!m_groups) return;
    // The list's current entry only counts once it is selected: focus alone makes one current.
    const QModelIndex current = lstAllUsers->currentIndex();
    const QString user = current.isValid() && lstAllUsers->selectionModel()->isSelected(current)
                             ? lstAllUsers->text(current.row())
                             : QString();
    m_groups->AddUserToGroup(m_groupName, m_adsiGroupName, user, m_domainName, m_computerName,
                             m_useDomain);
}

// In QDialog both accept and reject end here, so the two objects are freed whichever way the
// dialog closes.
void frmAddUserToGroup::done(int result) {
    m_users.reset();
    m_groups.reset();
    QDialog::done(result);
}

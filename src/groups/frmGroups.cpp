#include "groups/frmGroups.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/gui/SingleWindow.h"
#include "directory/Tolerant.h"
#include "groups/GroupNames.h"
#include "groups/ValueText.h"
#include "groups/cGroups.h"
#include "groups/frmAddGroup.h"
#include "groups/frmAddUserToGroup.h"
#include "groups/gui/Look.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListChoice.h"
#include "ui/gui/ListView.h"
#include "ui/gui/QtListBox.h"

using ui::named;

namespace {
// Caption texts by index; there is no caption 3.
const char* const kCaptions[] = {
    "Group Type:", "Member Of:", "Group GUID:",   nullptr,   "Description:",
    "ADsClass:",   "ADsPath:",   "Account Name:", "Members:"};
}  // namespace

frmGroups::frmGroups(QWidget* owner) : QWidget(owner) {
    named(this, QStringLiteral("frmGroups"));
    setWindowTitle(QStringLiteral("Administer Groups"));
    buildControls();
    arrangeControls();
    ui::applyFixedFrame(this);
    connectHandlers();
}

frmGroups::~frmGroups() = default;

namespace {
// QPointer turns null by itself when the window is destroyed, so current() then gives null and not
// a dangling pointer.
QPointer<frmGroups>& instanceSlot() {
    static QPointer<frmGroups> slot;
    return slot;
}
}  // namespace

frmGroups& frmGroups::open(QWidget* owner, const core::HandOver& handOver) {
    return browse::openSingleWindow(instanceSlot(), owner, handOver);
}

frmGroups* frmGroups::current() {
    return instanceSlot().data();
}

void frmGroups::setHandOver(const core::HandOver& handOver) {
    m_handOver = handOver;
    m_useDomain = handOver.UseDomain.value_or(false);
    m_computerName = handOver.ComputerName;
    m_domainName = handOver.DomainName;
}

void frmGroups::buildControls() {
    lstAllGroups = named(new ui::ListView(this), QStringLiteral("lstAllGroups"));
    cmdAddUserToGroup = named(new QPushButton(QStringLiteral("Add &User to Group"), this),
                              QStringLiteral("cmdAddUserToGroup"));
    cmdAddGroup =
        named(new QPushButton(QStringLiteral("&Add Group"), this), QStringLiteral("cmdAddGroup"));
    cmdDeleteGroup = named(new QPushButton(QStringLiteral("&Delete Group"), this),
                           QStringLiteral("cmdDeleteGroup"));
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
    lblDescription = groups::valueLabel(QStringLiteral("lblDescription"), this);
    lblGroupType = groups::valueLabel(QStringLiteral("lblGroupType"), this);
    lblMemberOf = groups::valueLabel(QStringLiteral("lblMemberOf"), this);
    lblAccountName = groups::valueLabel(QStringLiteral("lblAccountName"), this);
    lblGroupGUID = groups::valueLabel(QStringLiteral("lblGroupGUID"), this);
    lblADsPath = groups::valueLabel(QStringLiteral("lblADsPath"), this);
    lblADsClass = groups::valueLabel(QStringLiteral("lblADsClass"), this);
    lstAllMembers = named(new ui::ListView(this), QStringLiteral("lstAllMembers"));
    for (int i = 0; i < static_cast<int>(lblCaption.size()); ++i) {
        if (!kCaptions[i]) continue;
        lblCaption[i] = named(new QLabel(QString::fromLatin1(kCaptions[i]), this),
                              QStringLiteral("lblCaption(%1)").arg(i));
    }
    lstAllGroups->setFixedSize(460, 180);
    lstAllMembers->setFixedHeight(140);
}

void frmGroups::arrangeControls() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstAllGroups, 0, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddUserToGroup);
    buttons->addWidget(cmdAddGroup);
    buttons->addWidget(cmdDeleteGroup);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 0, 2);

    // Each pair ties a caption index to its value label, in display order: {4, lblDescription}
    // puts the description in row 1. The seven pairs fill rows 1 to 7, so row is 8 afterwards, for
    // the Members caption, and the member list goes into row 9.
    const std::pair<int, QLabel*> rows[] = {
        {4, lblDescription}, {0, lblGroupType}, {1, lblMemberOf}, {7, lblAccountName},
        {2, lblGroupGUID},   {6, lblADsPath},   {5, lblADsClass}};
    int row = 1;
    for (const auto& [caption, value] : rows) {
        lblCaption[caption]->setBuddy(value);
        grid->addWidget(lblCaption[caption], row, 0);
        grid->addWidget(value, row, 1, 1, 2);
        ++row;
    }
    lblCaption[8]->setBuddy(lstAllMembers);
    grid->addWidget(lblCaption[8], row, 0, 1, 3);
    grid->addWidget(lstAllMembers, row + 1, 0, 1, 3);
    // The captions keep their own width; the values take the rest.
    grid->setColumnStretch(1, 1);
}

void frmGroups::connectHandlers() {
    // The selection, however it is made, and a click on the selected group, which reads it
    // again.
    connect(new ui::ListChoice(lstAllGroups), &ui::ListChoice::chosen, this,
            ui::guarded(this, &frmGroups::lstAllGroups_Click));
    connect(cmdAddGroup, &QPushButton::clicked, this,
            ui::guarded(this, &frmGroups::cmdAddGroup_Click));
    connect(cmdAddUserToGroup, &QPushButton::clicked, this,
            ui::guarded(this, &frmGroups::cmdAddUserToGroup_Click));
    connect(cmdDeleteGroup, &QPushButton::clicked, this,
            ui::guarded(this, &frmGroups::cmdDeleteGroup_Click));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmGroups::keyPressEvent(QKeyEvent* event) {
    // Close is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

void frmGroups::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_groups is null on the first show and after a close, so those load the list; a show in
    // between, such as after hiding, keeps it.
    if (!m_groups) ui::guard([this] { Form_Load(); });
}

void frmGroups::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmGroups::Form_Load() {
    reload();
}

void frmGroups::reload() {
    m_groups = std::make_unique<cGroups>(m_handOver.snapshot);
    RefreshGroupList();
}

void frmGroups::Form_Unload() {
    m_groups.reset();
}

QString frmGroups::SelectedGroupName() const {
    return lstAllGroups->selectedRow() < 0
               ? QString()
               : groups::StripGlobalGroupMark(lstAllGroups->selectedText());
}

// Needs m_groups to be set. The first group is selected after each refresh, whichever one was
// selected before, and that selection brings up its data through lstAllGroups_Click.
void frmGroups::RefreshGroupList() {
    ui::QtListBox list(lstAllGroups);
    m_groups->EnumAllGroups(list, m_domainName, m_computerName, m_useDomain);
    if (list.ListCount() > 0)
        list.SetListIndex(0);
    else
        // Nothing is left to select: the data of a group that is gone must not stay on show.
        ClearShownGroup();
}

void frmGroups::lstAllGroups_Click() {
    if (!m_groups) return;
    ui::WaitCursor wait(this);
    ShowGroup(SelectedGroupName());
}

// An ADsPath entry is translated to the account name GroupInfo looks up; a WinNT name comes back
// as it is. The labels are filled after GroupInfo because the getters return the record it has
// just read.
void frmGroups::ShowGroup(const QString& entry) {
    const QString name = m_groups->GetSamAccountName(entry);
    ui::QtListBox members(lstAllMembers);
    m_groups->GroupInfo(m_domainName, m_computerName, name, entry, m_useDomain, members);
    groups::showValue(lblDescription, m_groups->Description());
    groups::showValue(lblGroupType, m_groups->GroupTypeText());
    // MemberOf is kept as a raw value, and ValueText throws for one without a text form; readOr
    // then gives empty text.
    groups::showValue(
        lblMemberOf,
        directory::readOr([this] { return groups::ValueText(m_groups->MemberOf()); }, QString()));
    groups::showValue(lblGroupGUID, m_groups->GroupGUID());
    groups::showValue(lblADsClass, m_groups->ADsClass());
    groups::showValue(lblADsPath, m_groups->ADsPath());
    groups::showValue(lblAccountName, m_groups->AccountName());
}

void frmGroups::ClearShownGroup() {
    for (QLabel* label : {lblDescription, lblGroupType, lblMemberOf, lblGroupGUID, lblADsClass,
                          lblADsPath, lblAccountName})
        groups::showValue(label, QString());
    lstAllMembers->clear();
}

void frmGroups::cmdAddGroup_Click() {
    if (!m_groups) return;
    frmAddGroup dialog(this);
    dialog.setCallingForm(this);
    dialog.setUseDomain(m_useDomain);
    dialog.setDomainName(m_domainName);
    // The dialog writes m_cancelAdd and the other answers through the AddGroupCaller setters
    // before this returns.
    ui::runModal(dialog);
    if (m_cancelAdd) return;
    // AddGroup does not read its second name. Its result is not needed here, as it shows its own
    // failure, and the list is read again either way.
    m_groups->AddGroup(m_groupName, m_groupName, m_groupDesc, m_domainName, m_computerName,
                       m_useDomain, m_isLocal);
    RefreshGroupList();
}

void frmGroups::cmdAddUserToGroup_Click() {
    if (!m_groups) return;
    const QString entry = SelectedGroupName();
    frmAddUserToGroup dialog(this);
    dialog.setUseDomain(m_useDomain);
    // Both names are handed over because cGroups binds an LDAP group by its listed ADsPath and a
    // WinNT group by its account name.
    dialog.setAdsiGroupName(entry);
    dialog.setGroupName(m_groups->GetSamAccountName(entry));
    dialog.setDomainName(m_domainName);
    dialog.setComputerName(m_computerName);
    dialog.setSnapshot(m_handOver.snapshot);
    ui::runModal(dialog);
    RefreshGroupList();
}

void frmGroups::cmdDeleteGroup_Click() {
    if (!m_groups) return;
    const QString entry = SelectedGroupName();
    if (!ui::question(QStringLiteral("Are you sure you want to delete the group, ") + entry +
                          QStringLiteral("?"),
                      ui::QuestionIcon::Question))
        return;
    // The question shows the listed entry, but the deletion goes by account name, for an LDAP
    // domain too, since its groups are deleted through a WinNT container.
    m_groups->DelGroup(m_groups->GetSamAccountName(entry), entry, m_domainName, m_computerName,
                       m_useDomain);
    RefreshGroupList();
}

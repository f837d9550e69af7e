// The controls of the Users window, their arrangement and the handlers they are wired to.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/Services.h"
#include "ui/gui/ListChoice.h"
#include "ui/gui/ListView.h"
#include "ui/gui/ValueLabel.h"
#include "users/frmUsers.h"
#include "users/gui/Look.h"
#include "users/gui/WrapAnywhereLabel.h"

using ui::named;
using users::caption;

namespace {

// The Users window's value labels stand without a border and become selectable on their first
// press: the window opens without laying out twenty text documents.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    return ui::valueLabel(name, parent, 120, QFrame::NoFrame, ui::Selection::OnFirstPress);
}

// A value label of a frame: where the window keeps it, its name and its caption.
struct ValueRow {
    // A pointer to the window's member rather than its value: the member is not set yet when the
    // table is written, and the loop that builds the label stores it through this address.
    QLabel** label;
    const char* name;
    const char* text;
};

// One of the borderless frames laid under the tab strip, one per tab.
QFrame* tabFrame(const QString& name, QWidget* parent) {
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// The logon hours are one digit per hour of the week, far wider than the window: they wrap.
QLabel* logonHoursLabel(QWidget* parent) {
    // No text format or size policy is set here, unlike in valueLabel, because the constructor of
    // WrapAnywhereLabel sets both. Its width is Ignored as well, so the minimum is needed here
    // too.
    auto* label = named(new WrapAnywhereLabel(parent), QStringLiteral("lblLogonHours"));
    ui::showsValue(label);
    label->setMinimumWidth(120);
    return label;
}

}  // namespace

void frmUsers::buildControls() {
    lstUsers = named(new ui::ListView(this), QStringLiteral("lstUsers"));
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
    // Both helpers append to the column as they create, so the order of the calls below is the
    // order from top to bottom and, by Qt's default, the order of the Tab key.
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
    cmdExpireUserAcct = button("cmdExpireUserAcct", QStringLiteral("Don't E&xpire User Acct."));
    cmdClearLockout = button("cmdClearLockout", QStringLiteral("Clear &Lockout"));
    cmdChangePwd = button("cmdChangePwd", QStringLiteral("Change &Password"));
    cmdSetPassword = button("cmdSetPassword", QStringLiteral("Set Password"));
    cmdAddUser = button("cmdAddUser", QStringLiteral("Add &User"));
    cmdDeleteUser = button("cmdDeleteUser", QStringLiteral("&Delete User"));
    cmdRenameUser = button("cmdRenameUser", QStringLiteral("Rena&me User"));
    // The stretch takes up the spare height and so holds the Close button at the bottom, apart
    // from the account buttons.
    layout->addStretch(1);
    cmdClose = button("cmdClose", QStringLiteral("&Close"));
    return column;
}

QFrame* frmUsers::buildPrimaryFrame() {
    QFrame* frame = tabFrame(QStringLiteral("fraUserInfo(1)"), this);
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
    // The button stands in column 4 across rows 0 and 1, beside both text boxes, which span
    // columns 1 to 3.
    grid->addWidget(cmdUpdate, 0, 4, 2, 1);

    // The order of the rows decides the place on the frame: values fill left then right, row by
    // row, so moving an entry shifts those after it.
    const ValueRow values[] = {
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
    for (const ValueRow& v : values) {
        // Compares the address of the member, not its content, so the choice does not depend on
        // whether a label has been stored there yet.
        QLabel* label = v.label == &lblLogonHours ? logonHoursLabel(frame)
                                                  : valueLabel(QString::fromUtf8(v.name), frame);
        *v.label = label;
        QLabel* text = caption(QString::fromUtf8(v.text), label, frame);
        if (label == lblLogonHours) {
            // A half-filled row is closed first so that the hours start on a fresh one. With the
            // present table the four values before them fill rows 2 and 3, so column is 0 and the
            // hours take row 4 without a skip.
            if (column != 0) ++row;
            // The hours can wrap to several lines; top alignment keeps the caption beside the
            // first.
            grid->addWidget(text, row, 0, Qt::AlignTop);
            grid->addWidget(label, row, 1, 1, 4);
            ++row;
            column = 0;
            continue;
        }
        // Each pair takes two grid columns: column 0 puts caption and value in 0 and 1, column 1
        // puts them in 2 and 3. The right-hand value also spans grid column 4, the one the update
        // button occupies above.
        grid->addWidget(text, row, column * 2);
        grid->addWidget(label, row, column * 2 + 1, 1, column == 0 ? 1 : 2);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
    // The two value columns share the spare width equally, while the captions keep the width of
    // their text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row + 1 is unused whether the last row was filled or left half full, so it takes the spare
    // height and keeps the values together at the top. With the present table row ends at 9 and
    // the stretch is on 10.
    grid->setRowStretch(row + 1, 1);
    return frame;
}

QFrame* frmUsers::buildSecondaryFrame() {
    QFrame* frame = tabFrame(QStringLiteral("fraUserInfo(2)"), this);
    auto* grid = new QGridLayout(frame);
    const ValueRow values[] = {
        {&lblADsPath, "lblADsPath", "ADs Path:"},
        {&lblADsClass, "lblADsClass", "ADS Class:"},
        {&lblPrimaryGroupID, "lblPrimaryGroupID", "Primary GroupID:"},
        {&lblHomeDirDrive, "lblHomeDirDrive", "Home Dir Drive:"},
        {&lblParameters, "lblParameters", "Parameters:"},
        {&lblPasswordAge, "lblPasswordAge", "Password Age:"},
        {&lblPasswordExpired, "lblPasswordExpired", "Password Expired:"},
    };
    int row = 0;
    for (const ValueRow& v : values) {
        QLabel* label = valueLabel(QString::fromUtf8(v.name), frame);
        *v.label = label;
        grid->addWidget(caption(QString::fromUtf8(v.text), label, frame), row, 0);
        grid->addWidget(label, row, 1);
        ++row;
    }
    lstUserFlags = named(new ui::ListView(frame), QStringLiteral("lstUserFlags"));
    lstUserFlags->setUniformItemSizes(true);  // one line per flag
    grid->addWidget(caption(QStringLiteral("User Flags:"), lstUserFlags, frame), row, 0,
                    Qt::AlignTop);
    grid->addWidget(lstUserFlags, row, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

QFrame* frmUsers::buildMembershipFrame() {
    QFrame* frame = tabFrame(QStringLiteral("fraUserInfo(3)"), this);
    auto* grid = new QGridLayout(frame);
    lstBelongsToGroups = named(new ui::ListView(frame), QStringLiteral("lstBelongsToGroups"));
    lstAllGroups = named(new ui::ListView(frame), QStringLiteral("lstAllGroups"));
    grid->addWidget(caption(QStringLiteral("Belongs to Groups:"), lstBelongsToGroups, frame), 0, 0);
    grid->addWidget(caption(QStringLiteral("Available Groups:"), lstAllGroups, frame), 0, 1);
    grid->addWidget(lstBelongsToGroups, 1, 0);
    grid->addWidget(lstAllGroups, 1, 1);
    m_belongsTo = std::make_unique<ui::QtListBox>(lstBelongsToGroups);
    m_allGroups = std::make_unique<ui::QtListBox>(lstAllGroups);
    return frame;
}

void frmUsers::connectHandlers() {
    // The per-user controls work only while a user is selected.
    enableUserControls(false);
    // The selection, however it is made; a click on the selected user reads it again, so a
    // refused change never leaves a control showing what the account does not hold.
    auto* choice = new ui::ListChoice(lstUsers);
    connect(choice, &ui::ListChoice::chosen, this, [this] {
        enableUserControls(true);
        ui::guard([this] { lstUsers_Click(); });
    });
    connect(choice, &ui::ListChoice::cleared, this, [this] { enableUserControls(false); });
    connect(txtDesc, &QLineEdit::textChanged, this, &frmUsers::textChanged);
    connect(txtFullName, &QLineEdit::textChanged, this, &frmUsers::textChanged);
    connect(cmdUpdate, &QPushButton::clicked, this, ui::guarded(this, &frmUsers::cmdUpdate_Click));
    // Toggled, not clicked: the mouse, the space bar and the accessibility Toggle action all
    // come through here once; the boxes set while loading are kept out by IsLoading.
    for (QCheckBox* box :
         {chkPwdNeverExpires, chkCannotChangePwd, chkMustChangePwd, chkAcctEnabled})
        connect(box, &QCheckBox::toggled, this, ui::guarded(this, &frmUsers::checkBoxClicked, box));
    connect(cmdExpireUserAcct, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::cmdExpireUserAcct_Click));
    connect(cmdClearLockout, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::cmdClearLockout_Click));
    connect(cmdChangePwd, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::passwordClicked, true));
    connect(cmdSetPassword, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::passwordClicked, false));
    connect(cmdAddUser, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::cmdAddUser_Click));
    connect(cmdRenameUser, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::cmdRenameUser_Click));
    connect(cmdDeleteUser, &QPushButton::clicked, this,
            ui::guarded(this, &frmUsers::cmdDeleteUser_Click));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(TabStrip1, &QTabBar::currentChanged, this,
            ui::guarded(this, &frmUsers::TabStrip1_Click));
}

#pragma once
// The Users window: lists the users of the chosen domain or computer, shows the selected
// user's record on three tabs, changes the account through check boxes and buttons, opens the
// user dialogs and shows the groups the user belongs to.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "core/HandOver.h"
#include "ui/gui/ListView.h"
#include "ui/gui/QtListBox.h"
#include "users/UserDialogCaller.h"

class cUsers;
class cGroups;

class frmUsers : public QWidget, public UserDialogCaller {
    Q_OBJECT
  public:
    explicit frmUsers(QWidget* owner = nullptr);
    ~frmUsers() override;

    // The one Users window of the program, created owned by owner on first use; the
    // hand-over properties are set and the window is shown and brought to the front.
    // A window already open and handed another choice lists that one.
    static frmUsers& open(QWidget* owner, const core::HandOver& handOver);
    // The open Users window, or nullptr.
    static frmUsers* current();

    // Hand-over from the main window, set before the window is shown: the three properties
    // and the snapshot of the choice the window acts on.
    void setHandOver(const core::HandOver& handOver);
    const core::HandOver& handOver() const { return m_handOver; }
    // True once the window has listed the choice it was handed.
    bool listsAChoice() const { return m_loaded; }
    // New operations for the choice handed over, and the lists filled for it.
    void reload();

    // Reports of the user dialogs.
    QWidget* dialogOwner() override { return this; }
    const core::Snapshot& snapshot() const override { return m_handOver.snapshot; }
    void setIsChangeUserOK(bool value) override { m_isChangeUserOK = value; }
    void setDaysToExpire(int32_t value) override { m_daysToExpire = value; }

    ui::ListView* lstUsers;
    QCheckBox* chkPwdNeverExpires;
    QCheckBox* chkCannotChangePwd;
    QCheckBox* chkMustChangePwd;
    QCheckBox* chkAcctEnabled;
    QPushButton* cmdExpireUserAcct;
    QPushButton* cmdClearLockout;
    QPushButton* cmdChangePwd;
    QPushButton* cmdSetPassword;
    QPushButton* cmdAddUser;
    QPushButton* cmdDeleteUser;
    QPushButton* cmdRenameUser;
    QPushButton* cmdClose;
    QTabBar* TabStrip1;
    QFrame* fraUserInfo[3];

    // Frame 1, "Primary".
    QLineEdit* txtFullName;
    QLineEdit* txtDesc;
    QPushButton* cmdUpdate;
    QLabel* lblIsAcctDisabled;
    QLabel* lbIsAcctLocked;
    QLabel* lblLastLogon;
    QLabel* lblLastLogoff;
    QLabel* lblLogonHours;
    QLabel* lblPassMinLen;
    QLabel* lblIsPassRequired;
    QLabel* lblPassExpireDate;
    QLabel* lblUserExpireDate;
    QLabel* lblHomeDirectory;
    QLabel* lblLogonScript;
    QLabel* lblMaxStorage;
    QLabel* lblProfile;

    // Frame 2, "Secondary".
    QLabel* lblADsPath;
    QLabel* lblADsClass;
    QLabel* lblPrimaryGroupID;
    QLabel* lblHomeDirDrive;
    QLabel* lblParameters;
    QLabel* lblPasswordAge;
    QLabel* lblPasswordExpired;
    ui::ListView* lstUserFlags;

    // Frame 3, "Group Membership".
    ui::ListView* lstBelongsToGroups;
    ui::ListView* lstAllGroups;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    QWidget* buildButtonColumn();
    QFrame* buildPrimaryFrame();
    QFrame* buildSecondaryFrame();
    QFrame* buildMembershipFrame();
    void connectHandlers();

    void Load();
    void RefreshUserLists();
    void lstUsers_Click();
    void fillLabels();
    void fillBoxes();
    void clearShownUser();
    void ShowGroupMembership();
    void TabStrip1_Click(int index);
    void showFrame(int index);
    void textChanged();
    void cmdUpdate_Click();
    void checkBoxClicked(QCheckBox* box);
    bool callCheckBoxOperation(QCheckBox* box, bool ticked);
    void cmdExpireUserAcct_Click();
    void cmdClearLockout_Click();
    void passwordClicked(bool isChangePwd);
    void cmdAddUser_Click();
    void cmdRenameUser_Click();
    void cmdDeleteUser_Click();
    void enableUserControls(bool enabled);

    bool hasEntry() const;
    QString entry() const;
    QString userName() const;

    bool m_useDomain = false;
    QString m_computerName;
    QString m_domainName;
    bool m_isChangeUserOK = false;
    int32_t m_daysToExpire = 0;

    core::HandOver m_handOver;
    bool m_loaded = false;
    bool IsLoading = false;
    bool IsTextChanged = false;
    std::unique_ptr<cUsers> m_users;
    std::unique_ptr<cGroups> m_groups;
    std::unique_ptr<ui::QtListBox> m_userList;
    std::unique_ptr<ui::QtListBox> m_allGroups;
    std::unique_ptr<ui::QtListBox> m_belongsTo;
};

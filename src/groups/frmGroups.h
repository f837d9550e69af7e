#pragma once
// The Groups window: the groups of the chosen domain or computer, the data and members of the
// selected one, and the commands that create and delete groups and add users to a group.
// One instance exists in the program, owned by the main window and shown modeless.
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "core/HandOver.h"
#include "groups/AddGroupCaller.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class cGroups;

class frmGroups : public QWidget, public AddGroupCaller {
    Q_OBJECT
  public:
    explicit frmGroups(QWidget* owner = nullptr);
    ~frmGroups() override;

    // The one Groups window of the program, created owned by owner on first use; the
    // hand-over is applied and the window shown and brought to the front. A window already
    // open and handed another choice lists that one.
    static frmGroups& open(QWidget* owner, const core::HandOver& handOver);
    // The open Groups window, or nullptr.
    static frmGroups* current();

    // Hand-over from the main window, before it shows the window: the three properties and
    // the snapshot of the choice the window acts on.
    void setHandOver(const core::HandOver& handOver);
    const core::HandOver& handOver() const { return m_handOver; }
    // True once the window has listed the choice it was handed.
    bool listsAChoice() const { return m_groups != nullptr; }
    // New operations for the choice handed over, and the lists filled for it.
    void reload();

    // Answer of the Add Group dialog.
    void setCancelAdd(bool xi_blnIsCancel) override { m_cancelAdd = xi_blnIsCancel; }
    void setGroupName(const QString& xi_strGroupName) override { m_groupName = xi_strGroupName; }
    void setGroupDesc(const QString& xi_strGroupDesc) override { m_groupDesc = xi_strGroupDesc; }
    void setIsLocal(bool xi_blnIsLocal) override { m_isLocal = xi_blnIsLocal; }

    ui::ListView* lstAllGroups;
    QPushButton* cmdAddUserToGroup;
    QPushButton* cmdAddGroup;
    QPushButton* cmdDeleteGroup;
    QPushButton* cmdClose;
    QLabel* lblDescription;
    QLabel* lblGroupType;
    QLabel* lblMemberOf;
    QLabel* lblAccountName;
    QLabel* lblGroupGUID;
    QLabel* lblADsPath;
    QLabel* lblADsClass;
    ui::ListView* lstAllMembers;
    // Indices 0, 1, 2, 4, 5, 6, 7 and 8; there is no caption 3.
    std::array<QLabel*, 9> lblCaption{};

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    void arrangeControls();
    void connectHandlers();
    void Form_Load();
    void Form_Unload();
    QString SelectedGroupName() const;
    void RefreshGroupList();
    void ShowGroup(const QString& entry);
    void ClearShownGroup();
    void lstAllGroups_Click();
    void cmdAddGroup_Click();
    void cmdAddUserToGroup_Click();
    void cmdDeleteGroup_Click();

    core::HandOver m_handOver;
    bool m_useDomain = false;
    QString m_domainName;
    QString m_computerName;
    bool m_cancelAdd = false;
    QString m_groupName;
    QString m_groupDesc;
    bool m_isLocal = false;
    std::unique_ptr<cGroups> m_groups;
};

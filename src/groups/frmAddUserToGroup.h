#pragma once
// The modal Add User To Group dialog: lists the users of the domain or computer and adds the
// chosen one to the group selected in the Groups window, as often as Add is pressed.
#include <QDialog>
#include <QString>
#include <memory>

#include "core/HandOver.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class cGroups;
class cUsers;

class frmAddUserToGroup : public QDialog {
    Q_OBJECT
  public:
    explicit frmAddUserToGroup(QWidget* parent = nullptr);
    ~frmAddUserToGroup() override;

    void setUseDomain(bool xi_blnIsDomain) { m_useDomain = xi_blnIsDomain; }
    // The group's entry as listed in the Groups window, without global-group marks.
    void setAdsiGroupName(const QString& xi_strGroupName) { m_adsiGroupName = xi_strGroupName; }
    // The group's account name.
    void setGroupName(const QString& xi_strGroupName) { m_groupName = xi_strGroupName; }
    void setDomainName(const QString& xi_strDomainName) { m_domainName = xi_strDomainName; }
    void setComputerName(const QString& xi_strComputerName) { m_computerName = xi_strComputerName; }
    // The choice the calling window lists; the dialog acts on nothing else.
    void setSnapshot(const core::Snapshot& snapshot) { m_snapshot = snapshot; }

    void done(int result) override;

    QLabel* lblCaption;
    ui::ListView* lstAllUsers;
    QPushButton* cmdAdd;
    QPushButton* cmdExit;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Form_Load();
    void cmdAdd_Click();

    bool m_useDomain = false;
    QString m_adsiGroupName;
    QString m_groupName;
    QString m_domainName;
    QString m_computerName;
    core::Snapshot m_snapshot;
    bool m_loaded = false;
    std::unique_ptr<cUsers> m_users;
    std::unique_ptr<cGroups> m_groups;
};

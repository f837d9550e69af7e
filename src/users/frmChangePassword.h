#pragma once
// The dialog that changes a user's password (old and new password) or resets it (new password
// only). It reports to the Users window whether the password was set.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class UserDialogCaller;

class frmChangePassword : public QDialog {
    Q_OBJECT
  public:
    explicit frmChangePassword(UserDialogCaller& owner);

    void setIsChangePwd(bool value) { m_isChangePwd = value; }
    void setUserName(const QString& value) { m_userName = value; }
    void setAdsiUserName(const QString& value) { m_adsiUserName = value; }
    void setDomainName(const QString& value) { m_domainName = value; }
    void setComputerName(const QString& value) { m_computerName = value; }
    void setIsDomain(bool value) { m_isDomain = value; }

    QLabel* lblOldPassword;
    QLineEdit* txtOldPassword;
    QLineEdit* txtPassword[2];
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Esc and the window's close button count as Cancel.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    UserDialogCaller& m_owner;
    bool m_isChangePwd = false;
    QString m_userName;
    QString m_adsiUserName;
    QString m_domainName;
    QString m_computerName;
    bool m_isDomain = false;
    bool m_loaded = false;
};

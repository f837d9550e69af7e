#pragma once
// The dialog that creates a domain user: name, full name, description and a password typed
// twice. It reports to the Users window whether the account was created.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class UserDialogCaller;

class frmCreateNewUser : public QDialog {
    Q_OBJECT
  public:
    explicit frmCreateNewUser(UserDialogCaller& owner);

    void setDomainName(const QString& value) { m_domainName = value; }
    void setComputerName(const QString& value) { m_computerName = value; }
    void setIsDomain(bool value) { m_isDomain = value; }

    QLineEdit* txtUserName;
    QLineEdit* txtUserFullName;
    QLineEdit* txtUserDesc;
    QLineEdit* txtPassword[2];
    QPushButton* cmdAdd;
    QPushButton* cmdQuit;

  private:
    void cmdAdd_Click();

    UserDialogCaller& m_owner;
    QString m_domainName;
    QString m_computerName;
    bool m_isDomain = false;
};

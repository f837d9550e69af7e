#pragma once
// The dialog that renames a user and sets its full name and description in one go. It
// reports to the Users window whether the rename went through.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class UserDialogCaller;

class frmRenameUser : public QDialog {
    Q_OBJECT
  public:
    explicit frmRenameUser(UserDialogCaller& owner);

    void setCommonName(const QString& value) { m_commonName = value; }
    void setUserDesc(const QString& value) { m_userDesc = value; }
    void setUserFullName(const QString& value) { m_userFullName = value; }
    void setAdsiOldName(const QString& value) { m_adsiOldName = value; }
    void setUserOldName(const QString& value) { m_userOldName = value; }
    void setDomainName(const QString& value) { m_domainName = value; }
    void setComputerName(const QString& value) { m_computerName = value; }
    void setIsDomain(bool value) { m_isDomain = value; }

    QLabel* lblUserOldName;
    QLineEdit* txtUserName;
    QLineEdit* txtUserFullName;
    QLineEdit* txtUserDesc;
    QPushButton* cmdUpdate;
    QPushButton* cmdCancel;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Load();
    void cmdUpdate_Click();

    UserDialogCaller& m_owner;
    QString m_commonName;
    QString m_userDesc;
    QString m_userFullName;
    QString m_adsiOldName;
    QString m_userOldName;
    QString m_domainName;
    QString m_computerName;
    bool m_isDomain = false;
    bool m_loaded = false;
};

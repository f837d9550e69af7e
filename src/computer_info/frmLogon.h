#pragma once
// The modal Logon dialog: asks for the user name and password a remote computer is to be
// connected with, and hands them, trimmed of blanks, to the window that opened it. OK is the
// only way out.
#include <QDialog>

class LogonCaller;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogon : public QDialog {
    Q_OBJECT
  public:
    frmLogon(LogonCaller& xio_frmCallingForm, QWidget* owner);
    ~frmLogon() override;

    // Esc and the window manager's close do not close the dialog: only OK does.
    void reject() override;

    QLabel* lblUserID;
    QLineEdit* txtUserID;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;

  private:
    void cmdOK_Click();

    LogonCaller& m_callingForm;
};

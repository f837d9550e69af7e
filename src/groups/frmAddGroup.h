#pragma once
// The modal Add Group dialog: asks for the name, description and kind of a new group and hands
// the answer to the window that opened it, which then creates the group.
#include <QDialog>
#include <QString>

class AddGroupCaller;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAddGroup : public QDialog {
    Q_OBJECT
  public:
    explicit frmAddGroup(QWidget* parent = nullptr);

    void setCallingForm(AddGroupCaller* xio_frmCallingForm) { m_callingForm = xio_frmCallingForm; }
    void setUseDomain(bool xi_blnIsDomain) { m_useDomain = xi_blnIsDomain; }
    void setDomainName(const QString& xi_strDomainName) { m_domainName = xi_strDomainName; }

    // Closing the dialog any other way than OK counts as Cancel.
    void reject() override;

    QLabel* lblCaption[2];
    QLineEdit* txtName;
    QLineEdit* txtDesc;
    QCheckBox* chkLocalGroup;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Form_Load();
    void cmdOK_Click();

    AddGroupCaller* m_callingForm = nullptr;
    bool m_useDomain = false;
    QString m_domainName;
    bool m_loaded = false;
    bool m_answered = false;
};

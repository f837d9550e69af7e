#pragma once
// The modal Add Share dialog: asks for the folder, name, description and maximum user count
// of a new share, can pick the folder with the folder browser, and hands the answer to the
// window that opened it, which then creates the share.
#include <QDialog>
#include <QString>
#include <array>

class AddShareCaller;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAddShare : public QDialog {
    Q_OBJECT
  public:
    explicit frmAddShare(QWidget* parent = nullptr);

    // The window that receives the answer.
    void SetParent(AddShareCaller* xi_frmParent) { m_parent = xi_frmParent; }

    // Closing the dialog any other way than OK counts as Cancel.
    void reject() override;

    // Indices 0, 1, 2 and 5 are used.
    std::array<QLabel*, 6> lblCaption{};
    QLineEdit* txtFilePath;
    QPushButton* cmdFiles;
    QLineEdit* txtShareName;
    QLineEdit* txtShareDesc;
    QLineEdit* txtMaxUserCount;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Form_Load();
    void cmdFiles_Click();
    void cmdOK_Click();

    AddShareCaller* m_parent = nullptr;
    bool m_loaded = false;
};

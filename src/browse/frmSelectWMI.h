#pragma once
// Asks, modally, whether computer information is read through the management interface or
// through the directory, and hands the answer to the main window.
#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;
class frmDirwarden;

class frmSelectWMI : public QDialog {
    Q_OBJECT
  public:
    explicit frmSelectWMI(frmDirwarden& owner);

    std::array<QRadioButton*, 2> optWmiSelect{};
    QPushButton* cmdOK;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void cmdOK_Click();
    frmDirwarden& m_owner;
};

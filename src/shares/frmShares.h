#pragma once
// The Shares window: the file shares of the chosen computer and the data of the selected one,
// with the commands that change a share's description and maximum, add a share and delete
// one. On any computer but this one it only shows. One instance exists in the program, owned
// by the main window and shown modeless.
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "core/HandOver.h"
#include "shares/AddShareCaller.h"
#include "shares/ShareControls.h"
#include "ui/gui/ListView.h"

class QLabel;
class QLineEdit;
class QPushButton;
class cShares;

class frmShares : public QWidget, public AddShareCaller, public shares::ShareControls {
    Q_OBJECT
  public:
    explicit frmShares(QWidget* owner = nullptr);
    ~frmShares() override;

    // The one Shares window of the program, created owned by owner on first use; the
    // hand-over is applied and the window shown and brought to the front. A window already
    // open and handed another choice lists that one.
    static frmShares& open(QWidget* owner, const core::HandOver& handOver);
    // The open Shares window, or nullptr.
    static frmShares* current();

    // Hand-over from the main window, before it shows the window.
    void setHandOver(const core::HandOver& handOver);
    const core::HandOver& handOver() const { return m_handOver; }
    // True once the window has listed the choice it was handed.
    bool listsAChoice() const { return m_shares != nullptr; }
    // New operations for the choice handed over, and the lists filled for it.
    void reload();

    // Answer of the Add Share dialog.
    void IsCancel(bool xi_blnIsCancel) override { m_isCancel = xi_blnIsCancel; }
    void FilePath(const QString& xi_strFilePath) override { m_filePath = xi_strFilePath; }
    void ShareName(const QString& xi_strShareName) override { m_shareName = xi_strShareName; }
    void ShareDesc(const QString& xi_strShareDesc) override { m_shareDesc = xi_strShareDesc; }
    void MaxUserCount(int32_t xi_lngMaxUserCount) override { m_maxUserCount = xi_lngMaxUserCount; }

    // ShareInfo disables the controls whose value may not be read.
    void EnableControl(const QString& xi_strControlName, bool xi_blnEnabled) override;

    ui::ListView* lstShares;
    QPushButton* cmdAddShare;
    QPushButton* cmdDeleteShare;
    QPushButton* cmdClose;
    QPushButton* cmdUpdate;
    QPushButton* cmdSecurity;
    QLabel* lblFilePath;
    QLineEdit* txtShareDesc;
    QLabel* lblADsPath;
    QLabel* lblADsClass;
    QLabel* lblCurrUserCount;
    QLineEdit* txtMaxUserCount;
    QLabel* lblHostComputer;
    QLabel* lblReadOnly;
    std::array<QLabel*, 7> lblCaption{};

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void arrangeControls();
    void connectHandlers();
    void Form_Load();
    void Form_Unload();
    // The selected share, or nullopt after telling the administrator to choose one.
    std::optional<QString> SelectedShare() const;
    void RefreshShareList(bool selectFirst);
    void clearShare();
    void lstShares_Click();
    void cmdUpdate_Click();
    void cmdAddShare_Click();
    void cmdDeleteShare_Click();
    void cmdSecurity_Click();

    core::HandOver m_handOver;
    bool m_isReadOnly = false;
    QString m_domainName;
    QString m_computerName;
    bool m_isCancel = false;
    QString m_filePath;
    QString m_shareName;
    QString m_shareDesc;
    int32_t m_maxUserCount = 0;
    std::unique_ptr<cShares> m_shares;
};

#pragma once
// The Computer Info (WMI) window: a summary of the chosen computer read through management
// (WMI) — operating system, memory, processors, owner, domain — over the sessions and open
// resources of its file server. A remote computer that refuses the caller's own identity is
// asked again with the user name and password typed into the Logon dialog. One instance
// exists in the program, owned by the main window and shown modeless.
#include <QString>
#include <QWidget>
#include <memory>

#include "computer_info/LogonCaller.h"
#include "core/HandOver.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class cComputerInfo;
namespace directory {
class SWbemServices;
}

class frmComputerInfoWMI : public QWidget, public LogonCaller {
    Q_OBJECT
  public:
    explicit frmComputerInfoWMI(QWidget* owner = nullptr);
    ~frmComputerInfoWMI() override;

    // The one window of the program, created owned by owner on first use; the hand-over is
    // applied and the window shown and brought to the front. A window already open and handed
    // another choice connects to that one.
    static frmComputerInfoWMI& open(QWidget* owner, const core::HandOver& handOver);
    static frmComputerInfoWMI* current();

    void setHandOver(const core::HandOver& handOver);
    // What the window lists, for the opener that decides whether to list again.
    const core::HandOver& handOver() const { return m_handOver; }
    bool listsAChoice() const { return m_loaded; }
    // Lists the choice handed over again.
    void reload() { Form_Load(); }

    // Answer of the Logon dialog, used for the second connection only.
    void UserID(const QString& xi_strUserID) override { m_userID = xi_strUserID; }
    void PW(const QString& xi_strPassword) override;
    // Whether a typed password is still held; it is let go after the second connection.
    bool holdsPassword() const { return !m_pw.isEmpty(); }

    ui::ListView* lstSessions;
    ui::ListView* lstResources;
    QLabel* lblDesc;
    QLabel* lblDomain;
    QLabel* lblNumProcessors;
    QLabel* lblSystemType;
    QLabel* lblOwner;
    QLabel* lblTotalPhysicalMemory;
    QLabel* lblVersion;
    QLabel* lblBuildType;
    QLabel* lblComputerCaption;
    QLabel* lblOrganization;
    QLabel* lblFreePhysicalMem;
    QLabel* lblFreeVirtualMem;
    QPushButton* cmdClose;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    void arrangeControls();
    void Form_Load();
    void Form_Unload();
    void clearShown();
    QString TargetName() const;
    std::shared_ptr<directory::SWbemServices> Connect(const QString& target);
    std::shared_ptr<directory::SWbemServices> ConnectRemote(const QString& target);
    void ShowWmiInfo(directory::SWbemServices& services);
    void ShowSessionsAndResources();
    void forgetPassword();

    core::HandOver m_handOver;
    bool m_useDomain = false;
    QString m_computerName;
    QString m_domainName;
    QString m_userID;
    QString m_pw;
    bool m_loaded = false;
    std::unique_ptr<cComputerInfo> m_info;
};

#pragma once
// The Services window: the services of one computer, the configuration and state of the
// selected one, and Start, Stop, Pause and Continue where its state allows them. One
// instance exists in the program, owned by the main window and shown modeless; it acts on
// the computer container it was handed with its list.
#include <QString>
#include <QWidget>
#include <memory>

#include "core/HandOver.h"
#include "services/ServiceNames.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class cServices;

class frmServices : public QWidget {
    Q_OBJECT
  public:
    explicit frmServices(QWidget* owner = nullptr);
    ~frmServices() override;

    // Shows the one window for this computer: created with the owner on first use; an open
    // window handed another choice lists that one, otherwise it is only brought forward.
    static frmServices& open(QWidget* owner, const core::HandOver& xi_typHandOver);
    // The window while it exists, nullptr otherwise.
    static frmServices* current();

    // Hand-over, before the window is shown: the names and the snapshot of the choice.
    void setHandOver(const core::HandOver& xi_typHandOver);
    // What the window lists, for the opener that decides whether to list again.
    const core::HandOver& handOver() const { return m_listed; }
    bool listsAChoice() const { return m_services != nullptr; }
    // Lists the choice handed over again.
    void reload() { ListServices(); }

    ui::ListView* lstServices;
    QPushButton* cmdStart;
    QPushButton* cmdStop;
    QPushButton* cmdPause;
    QPushButton* cmdContinue;
    QPushButton* cmdClose;
    QLabel* lblServiceStatus;
    QLabel* lblServiceName;
    QLabel* lblOrderGroup;
    QLabel* lblHostName;
    QLabel* lblStartupType;
    QLabel* lblDependencies;
    QLabel* lblServiceType;
    QLabel* lblErrorControl;
    QLabel* lblAcctName;
    QLabel* lblAcctPath;
    QLabel* lblStartupParms;
    QLabel* lblFilePath;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    void arrangeControls();
    void connectHandlers();
    void Form_Load();
    void Form_Unload();
    void ListServices();
    QString SelectedServiceName() const;
    void lstServices_Click();
    void ShowState(int32_t xi_lngStatusNum);
    void ClearShownService();
    void Control(int32_t xi_typServiceState);

    QString m_computerName;
    QString m_domainName;
    core::HandOver m_handOver;
    // Shared so that a request in progress keeps its operations object when the window is
    // closed while it lets pending events run.
    std::shared_ptr<cServices> m_services;
    services::ServiceNames m_names;
    // The choice the list was filled for.
    core::HandOver m_listed;
};

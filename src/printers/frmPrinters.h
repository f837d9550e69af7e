#pragma once
// The Printers window: the print queues of the computer it was handed, the settings and state
// of the chosen queue, the jobs waiting in it and the details of the chosen job. It only
// reads. One instance exists in the program, owned by the main window and shown modeless.
#include <QString>
#include <QWidget>
#include <memory>

#include "core/HandOver.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class cPrinters;
class cPrintJobs;

class frmPrinters : public QWidget {
    Q_OBJECT
  public:
    explicit frmPrinters(QWidget* owner = nullptr);
    ~frmPrinters() override;

    // Shows the one window, created with this owner when none is open, for the choice
    // handed over; an open window handed another choice lists that one.
    static frmPrinters& open(QWidget* owner, const core::HandOver& handOver);
    // The open window, nullptr when there is none.
    static frmPrinters* current();

    // Hand-over from the main window, before it shows the window: UseDomain, ComputerName,
    // DomainName and the snapshot whose computer container the window reads from.
    void setHandOver(const core::HandOver& handOver);
    // What the window lists, for the opener that decides whether to list again.
    const core::HandOver& handOver() const { return m_handOver; }
    bool listsAChoice() const { return m_printers != nullptr; }
    // Lists the choice handed over again.
    void reload() { ListHandedChoice(); }

    QLabel* lblPrintersHeading;
    ui::ListView* lstPrinters;
    QPushButton* cmdClose;
    QLabel* lblDescription;
    QLabel* lblPath;
    QLabel* lblStatus;
    QLabel* lblLocation;
    QLabel* lblModel;
    QLabel* lblDevices;
    QLabel* lblProcessors;
    QLabel* lblStartTime;
    QLabel* lblUntilTime;
    QLabel* lblADsPath;
    QLabel* lblADsClass;
    QLabel* lblPrintJobsHeading;
    ui::ListView* lstPrintJobs;
    QLabel* lblHostQueue;
    QLabel* lblNotify;
    QLabel* lblTimeSubmitted;
    QLabel* lblJobUser;
    QLabel* lblJobPriority;
    QLabel* lblJobSize;
    QLabel* lblTotalPages;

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
    void ListHandedChoice();
    void ClearLabels();
    void FillPrinterList();
    QString SelectedPrinterName() const;
    QString SelectedPrintJobName() const;
    void lstPrinters_Click();
    void lstPrintJobs_Click();

    bool m_useDomain = false;
    QString m_computerName;
    QString m_domainName;
    core::HandOver m_handOver;
    std::unique_ptr<cPrinters> m_printers;
    std::unique_ptr<cPrintJobs> m_printJobs;
};

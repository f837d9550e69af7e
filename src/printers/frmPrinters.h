#pragma once
// The Printers window: the print queues of the computer it was handed, the settings and state
// of the chosen queue, the jobs waiting in it and the details of the chosen job. It only
// reads. One instance exists in the program, owned by the main window and shown modeless.
#include <QString>
#include <QWidget>
#include <memory>

#include "directory/Variant.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class cPrinters;
class cPrintJobs;

class frmPrinters : public QWidget {
    Q_OBJECT
  public:
    explicit frmPrinters(QWidget* owner = nullptr);
    ~frmPrinters() override;

    // Shows the one window, created with this owner when none is open, for the computer
    // handed over; an open window handed another choice lists that one.
    static frmPrinters& open(QWidget* owner, bool useDomain, const QString& computerName,
                             const QString& domainName, directory::ObjectPtr ntComputer);
    // The open window, nullptr when there is none.
    static frmPrinters* current();

    // Hand-over from the main window, before it shows the window.
    void setUseDomain(bool xi_blnIsDomain) { m_useDomain = xi_blnIsDomain; }
    void setComputerName(const QString& xi_strComputerName) { m_computerName = xi_strComputerName; }
    void setDomainName(const QString& xi_strDomainName) { m_domainName = xi_strDomainName; }
    // The WinNT container of that computer, the only one the window reads from.
    void setNtComputer(directory::ObjectPtr xi_objComputer) {
        m_ntComputer = std::move(xi_objComputer);
    }

    QLabel* lblPrintersHeading;
    QListWidget* lstPrinters;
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
    QListWidget* lstPrintJobs;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void arrangeControls();
    void connectHandlers();
    void followSelection(QListWidget* list, void (frmPrinters::*handler)());
    bool listsAnotherChoice() const;
    void Form_Load();
    void Form_Unload();
    void ListChoice();
    void ClearLabels();
    void FillPrinterList();
    QString SelectedPrinterName() const;
    QString SelectedPrintJobName() const;
    void lstPrinters_Click();
    void lstPrintJobs_Click();

    bool m_useDomain = false;
    QString m_computerName;
    QString m_domainName;
    directory::ObjectPtr m_ntComputer;
    // The hand-over the lists show.
    bool m_listedUseDomain = false;
    QString m_listedComputerName;
    QString m_listedDomainName;
    std::unique_ptr<cPrinters> m_printers;
    std::unique_ptr<cPrintJobs> m_printJobs;
    // Whether the mouse button went down on the entry already selected: such a click
    // changes no selection, and reads the entry again.
    bool m_pressOnSelected = false;
};

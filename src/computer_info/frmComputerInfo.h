#pragma once
// The Computer Info window: what the directory tells about the chosen computer (processor,
// operating system, owner, division, class and path) and the sessions and open resources of
// its file server. Read once when it opens; one instance exists in the program, owned by the
// main window and shown modeless.
#include <QString>
#include <QWidget>
#include <memory>

#include "core/HandOver.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class cComputerInfo;

class frmComputerInfo : public QWidget {
    Q_OBJECT
  public:
    explicit frmComputerInfo(QWidget* owner = nullptr);
    ~frmComputerInfo() override;

    // The one window of the program, created owned by owner on first use; the hand-over is
    // applied and the window shown and brought to the front. A window already open and handed
    // another choice reads that one.
    static frmComputerInfo& open(QWidget* owner, const core::HandOver& handOver);
    static frmComputerInfo* current();

    // The three properties and the snapshot of the choice the window reads.
    void setHandOver(const core::HandOver& handOver);
    // What the window lists, for the opener that decides whether to list again.
    const core::HandOver& handOver() const { return m_handOver; }
    bool listsAChoice() const { return m_info != nullptr; }
    // Lists the choice handed over again.
    void reload() { Form_Load(); }

    ui::ListView* lstSessions;
    ui::ListView* lstResources;
    QLabel* lblProcessor;
    QLabel* lblProcessorCount;
    QLabel* lblOS;
    QLabel* lblOS_Version;
    QLabel* lblOwner;
    QLabel* lblDivision;
    QLabel* lblADsClass;
    QLabel* lblADsPath;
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
    void ShowComputerInfo();
    void showFields();

    core::HandOver m_handOver;
    bool m_useDomain = false;
    QString m_computerName;
    QString m_domainName;
    std::unique_ptr<cComputerInfo> m_info;
};

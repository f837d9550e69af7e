#pragma once
// The main window: lists the domains the providers see and the computers of the chosen
// domain, keeps the directory containers of the chosen domain and computer for the other
// subsystems, and opens their administration windows. One instance exists in the program.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "browse/eWmiSelect.h"
#include "browse/frmNotes.h"
#include "core/HandOver.h"
#include "core/MainWindowLink.h"
#include "directory/Variant.h"
#include "ui/gui/ListView.h"

class QLabel;
class QPushButton;
class DomainEnumerator;

namespace ui {
class QtListBox;
}

class frmDirwarden : public QWidget {
    Q_OBJECT
  public:
    // The one main window, created on first use; it picks its enumerator at creation.
    static frmDirwarden& instance();
    // The main window when it exists, nullptr otherwise.
    static frmDirwarden* existing();
    // Destroys the main window and the windows it owns (tests start each case afresh).
    static void destroyInstance();
    // Start-up's hand-over to this window; onShown runs after the window is shown.
    static modMain::MainWindowLink startUpLink(std::function<void()> onShown = {});
    ~frmDirwarden() override;

    // The containers of the chosen domain and computer; nullptr for nothing.
    directory::ObjectPtr W2kComputer() const { return m_w2kComputer; }
    directory::ObjectPtr W2kDomain() const { return m_w2kDomain; }
    directory::ObjectPtr NtComputer() const { return m_ntComputer; }
    directory::ObjectPtr NtDomain() const { return m_ntDomain; }

    void SetAdsiVer(const QString& xi_strAdsiVersion);
    void SetOS_Text(const QString& xi_strOSText);
    void SelectWMI(eWmiSelect xi_typWmiSelect);

    // The enumerator that fills the two lists.
    DomainEnumerator& enumerator() const { return *m_enumerator; }
    // The notes window while it is open.
    frmNotes* notesWindow() const { return m_notes; }

    std::array<QLabel*, 2> lblCaption{};
    ui::ListView* lstDomains;
    ui::ListView* lstComputers;
    QPushButton* cmdAdminUsers;
    QPushButton* cmdAdminGroups;
    QPushButton* cmdAdminComputers;
    QPushButton* cmdAdminServices;
    QPushButton* cmdAdminShares;
    QPushButton* cmdAdminPrinters;
    QPushButton* cmdNotes;
    QPushButton* cmdExit;

    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    frmDirwarden();
    void buildControls();
    void arrangeControls();
    void connectHandlers();
    void Form_Load();
    void showCaption();

    QString SelectedComputerName() const;
    QString SelectedDomainName() const;
    bool IsBracketedComputer() const;
    bool IsSharesReadOnly() const;
    void EnableAdminButtons(bool flag);
    // The hand-over every button starts from: the names and a snapshot of the choice.
    core::HandOver handOver() const;

    void lstDomains_Click();
    void lstComputers_Click();
    void selectionCleared();
    void cmdAdminUsers_Click();
    void cmdAdminGroups_Click();
    void cmdAdminComputers_Click();
    void cmdAdminServices_Click();
    void cmdAdminShares_Click();
    void cmdAdminPrinters_Click();
    void cmdNotes_Click();
    void cmdExit_Click();

    std::unique_ptr<DomainEnumerator> m_enumerator;
    std::unique_ptr<ui::QtListBox> m_domainsBox;
    std::unique_ptr<ui::QtListBox> m_computersBox;
    QString m_adsiVersion;
    QString m_osText;
    eWmiSelect m_wmiSelect = WmiFormat;
    bool m_loaded = false;
    directory::ObjectPtr m_ntDomain;
    directory::ObjectPtr m_w2kDomain;
    directory::ObjectPtr m_ntComputer;
    directory::ObjectPtr m_w2kComputer;
    QPointer<frmNotes> m_notes;
};

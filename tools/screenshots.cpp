// Renders the program's windows on the demo network to PNG files: starts the program as
// usual (on a throw-away copy of the demo network), then walks through the main window,
// opening every window its buttons open, and saves each window the first time it appears.
// Message boxes are answered OK (questions No); modal dialogs are saved, then answered with
// their default button.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "app/AdminWindowRegistry.h"
#include "browse/frmDirwarden.h"
#include "computer_info/frmComputerInfoWMI.h"
#include "core/modMain.h"
#include "groups/frmGroups.h"
#include "platform/Install.h"
#include "printers/frmPrinters.h"
#include "shares/frmAddShare.h"
#include "shares/frmShares.h"
#include "ui/Services.h"
#include "ui/gui/ListView.h"
#include "ui/gui/QtShellServices.h"
#include "ui/gui/QtToolkit.h"
#include "users/frmUsers.h"

namespace {

class Camera {
  public:
    explicit Camera(QString folder) : m_folder(std::move(folder)) {}

    // Saves every visible window but the main window not saved before, named after its
    // class.
    void takeNewWindows() {
        settle();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != frmDirwarden::existing()) take(*window);
        }
    }
    void take(QWidget& window, const QString& name = QString()) {
        const QString file =
            name.isEmpty() ? QString::fromLatin1(window.metaObject()->className()) : name;
        if (m_taken.contains(file)) return;
        m_taken.insert(file);
        settle();
        const QString path = QDir(m_folder).filePath(file + QStringLiteral(".png"));
        if (window.grab().save(path))
            std::printf("screenshots: %s\n", qPrintable(path));
        else
            std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(path));
    }
    bool taken(const QString& name) const { return m_taken.contains(name); }
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

  private:
    QString m_folder;
    QSet<QString> m_taken;
};

class AutoAnswer final : public ui::UiHook {
  public:
    explicit AutoAnswer(Camera& camera) : m_camera(camera) {}
    void message(const QString& text) override {
        std::printf("screenshots: message box: %s\n", qPrintable(text.simplified()));
    }
    bool question(const QString& text, ui::QuestionIcon) override {
        std::printf("screenshots: question answered No: %s\n", qPrintable(text.simplified()));
        return false;
    }
    int runModal(QDialog& dialog) override {
        dialog.show();
        // A dialog opened again in another mode is saved under its title as well.
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        m_camera.take(
            dialog, m_camera.taken(name) ? name + u'-' + dialog.windowTitle().remove(u' ') : name);
        if (auto* option = dialog.findChild<QRadioButton*>(preferredOption)) option->click();
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                break;
            }
        }
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }

    // The option button a dialog is answered with besides its default button; none when empty.
    QString preferredOption;

  private:
    Camera& m_camera;
};

// The Users window's other two tabs and the dialogs its buttons open.
void takeUsersWindow(Camera& camera) {
    frmUsers* users = frmUsers::current();
    if (!users) return;
    users->TabStrip1->setCurrentIndex(1);
    camera.take(*users, QStringLiteral("frmUsers-secondary"));
    users->TabStrip1->setCurrentIndex(2);
    camera.take(*users, QStringLiteral("frmUsers-membership"));
    users->TabStrip1->setCurrentIndex(0);
    for (QPushButton* button : {users->cmdAddUser, users->cmdChangePwd, users->cmdSetPassword,
                                users->cmdRenameUser, users->cmdExpireUserAcct}) {
        if (button->isEnabled()) button->click();
    }
}

// The Groups window's two dialogs, each opened from that window.
void takeGroupsDialogs() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* groups = qobject_cast<frmGroups*>(window);
        if (!groups || !groups->isVisible()) continue;
        groups->cmdAddGroup->click();
        groups->cmdAddUserToGroup->click();
    }
}

// The Add Share dialog; the Shares window opens it only on this computer, which the first
// computer of the demo network is not.
void takeAddShareDialog() {
    if (frmShares* shares = frmShares::current()) {
        frmAddShare dialog(shares);
        ui::runModal(dialog);
    }
}

// The directory form of Computer Info for the chosen computer, and the management form for
// this computer itself, which answers without a logon.
void takeComputerInfoWindows(Camera& camera, AutoAnswer& answers, frmDirwarden& main) {
    answers.preferredOption = QStringLiteral("optWmiSelect(1)");
    main.cmdAdminComputers->click();
    answers.preferredOption.clear();
    camera.takeNewWindows();
    const QString local = QStringLiteral("CN=") + modMain::g_strLocalComputer + u',';
    for (int row = 0; row < main.lstComputers->count(); ++row) {
        if (!main.lstComputers->text(row).contains(local, Qt::CaseInsensitive)) continue;
        main.lstComputers->setCurrentRow(row);
        Camera::settle();
        main.cmdAdminComputers->click();
        if (frmComputerInfoWMI* window = frmComputerInfoWMI::current())
            camera.take(*window, QStringLiteral("frmComputerInfoWMI-local"));
        return;
    }
}

void choose(ui::ListView* list, int row) {
    if (row < list->count()) list->setCurrentRow(row);
    Camera::settle();
}

// The Printers window on the first computer of the chosen domain whose queues hold jobs,
// with its first job chosen.
void takePrintersWithJobs(Camera& camera, frmDirwarden& main) {
    for (int row = 0; row < main.lstComputers->count(); ++row) {
        choose(main.lstComputers, row);
        main.cmdAdminPrinters->click();
        frmPrinters* printers = frmPrinters::current();
        if (!printers || printers->lstPrintJobs->count() == 0) continue;
        choose(printers->lstPrintJobs, 0);
        camera.take(*printers, QStringLiteral("frmPrinters-jobs"));
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir networkDir;
    qputenv("DIRWARDEN_NETWORK", networkDir.filePath(QStringLiteral("network.db")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    platform::installDefaultPlatform("screenshots");
    ui::installQtToolkit();
    ui::installQtShellServices();
    app::registerAdminWindows();
    Camera camera(folder);
    AutoAnswer answers(camera);
    ui::setHook(&answers);

    modMain::SetMainWindow(frmDirwarden::startUpLink());
    modMain::Main();
    frmDirwarden* main = frmDirwarden::existing();
    if (!main || !main->isVisible()) {
        std::fprintf(stderr, "screenshots: the program did not start\n");
        return 1;
    }
    camera.take(*main, QStringLiteral("frmDirwarden-start"));
    main->cmdNotes->click();
    camera.takeNewWindows();

    // The first domain and its first computer (the controller's entry, when there is one),
    // then every window the administration buttons open. Add a step here for a window that
    // only opens from another window.
    choose(main->lstDomains, 0);
    choose(main->lstComputers, 0);
    camera.take(*main);
    for (QPushButton* button :
         {main->cmdAdminUsers, main->cmdAdminGroups, main->cmdAdminComputers,
          main->cmdAdminServices, main->cmdAdminShares, main->cmdAdminPrinters}) {
        if (button->isEnabled()) button->click();
        camera.takeNewWindows();
    }
    takeUsersWindow(camera);
    takeGroupsDialogs();
    takeAddShareDialog();
    takePrintersWithJobs(camera, *main);
    // An LDAP domain too, when the demo network has one.
    for (int row = 0; row < main->lstDomains->count(); ++row) {
        if (modMain::IsLdapPath(main->lstDomains->text(row))) {
            choose(main->lstDomains, row);
            choose(main->lstComputers, 0);
            camera.take(*main, QStringLiteral("frmDirwarden-ldap"));
            // The open windows list the new choice when they are handed it.
            main->cmdAdminGroups->click();
            if (frmGroups* groups = frmGroups::current())
                camera.take(*groups, QStringLiteral("frmGroups-ldap"));
            main->cmdAdminUsers->click();
            if (frmUsers* users = frmUsers::current())
                camera.take(*users, QStringLiteral("frmUsers-ldap"));
            takeComputerInfoWindows(camera, answers, *main);
            break;
        }
    }
    ui::setHook(nullptr);
    frmDirwarden::destroyInstance();
    return 0;
}

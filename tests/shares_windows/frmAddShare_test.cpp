#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "SharesWindowTest.h"
#include "core/modAPI_Error.h"
#include "directory/ErrorCodes.h"
#include "shares/frmAddShare.h"
#include "ui/gui/QtShellServices.h"

using namespace sharestest;

namespace {

// Presses no button, so the caller decides how the dialog ends. The maximum is passed as text
// because some tests type something that is no number.
void fill(frmAddShare& dialog, const QString& path, const QString& name, const QString& maximum) {
    dialog.txtFilePath->setText(path);
    dialog.txtShareName->setText(name);
    dialog.txtShareDesc->setText("made by a test");
    dialog.txtMaxUserCount->setText(maximum);
}

// The folder dialog of this machine, answered by the test: a folder to choose, or none for a
// cancel. Installed for the lifetime of the object.
class FolderChoice {
  public:
    explicit FolderChoice(std::optional<QString> folder) {
        auto shell = std::make_shared<ui::QtShellServices>([=](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            startedAt = dialog.directory().absolutePath();
            if (!folder) {
                dialog.reject();
            } else {
                dialog.selectFile(*folder);
                static_cast<QDialog&>(dialog).accept();
            }
            return dialog.result();
        });
        m_previous = directory::installShellServices(shell);
    }
    ~FolderChoice() { directory::installShellServices(m_previous); }
    inline static QString startedAt;

  private:
    std::shared_ptr<directory::ShellServices> m_previous;
};

}  // namespace

TEST_F(SharesWindowTest, AddListsTheNewShareWithoutChoosingIt) {
    open(kServer, false);
    // Chosen first so that there is a selection to lose and there are details to keep.
    select("Quotes");
    ui.expectDialog<frmAddShare>([](frmAddShare& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Share");
        EXPECT_TRUE(dialog.cmdFiles->isEnabled());
        EXPECT_EQ(dialog.txtMaxUserCount->text(), "-1");
        fill(dialog, "D:\\Sales\\Reports", "Reports", "0");
        dialog.cmdOK->click();
    });
    window.cmdAddShare->click();
    EXPECT_EQ(entries(), (QStringList{"Payroll$", "Public", "Quotes", "Reports", "Vault"}));
    // The refilled list has no selection, yet the details still show Quotes, the share chosen
    // before the dialog opened.
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(window.lblFilePath->text(), "D:\\Sales\\Quotes");
    EXPECT_EQ(window.txtMaxUserCount->text(), "5");
    // A new share keeps the 0 that was typed, whereas an update in the Shares window turns 0 into
    // -1.
    EXPECT_EQ(stored("Reports").MaxUserCount(), 0);
    EXPECT_EQ(stored("Reports").ShareDesc(), "made by a test");
}

TEST_F(SharesWindowTest, CancelOrClosingTheDialogAddsNothing) {
    open(kServer, false);
    ui.expectDialog<frmAddShare>([](frmAddShare& dialog) {
        fill(dialog, "D:\\Sales\\Reports", "Reports", "-1");
        dialog.cmdCancel->click();
    });
    window.cmdAddShare->click();
    // Closed by its frame after an earlier answer: that answer is not used again.
    ui.expectDialog<frmAddShare>([](frmAddShare& dialog) {
        fill(dialog, "D:\\Public", "Second", "-1");
        dialog.cmdOK->click();
    });
    window.cmdAddShare->click();
    ui.expectDialog<frmAddShare>([](frmAddShare& dialog) { dialog.close(); });
    window.cmdAddShare->click();
    // Second is there once, from the confirmed dialog; the cancelled Reports and the closed dialog
    // left nothing.
    EXPECT_EQ(entries(), (QStringList{"Payroll$", "Public", "Quotes", "Second", "Vault"}));
}

TEST_F(SharesWindowTest, AMaximumThatIsNoNumberIsAskedAgain) {
    open(kServer, false);
    // The dialog stays open after a refused number, so this one script covers all four presses of
    // OK.
    ui.expectDialog<frmAddShare>([this](frmAddShare& dialog) {
        for (const char* typed : {"abc", "", "1.5.2"}) {
            fill(dialog, "D:\\Public", "Counted", QString::fromUtf8(typed));
            ui.expectMessage("The Max User Count must be a whole number; -1 means no limit.");
            dialog.cmdOK->click();
            EXPECT_TRUE(dialog.isVisible()) << typed;
        }
        // Spaces around the number are ignored, so this is stored as 3.
        fill(dialog, "D:\\Public", "Counted", " 3 ");
        dialog.cmdOK->click();
    });
    window.cmdAddShare->click();
    EXPECT_EQ(stored("Counted").MaxUserCount(), 3);
}

TEST_F(SharesWindowTest, AShareTheServerRefusesIsReportedAndNotListed) {
    open(kServer, false);
    // Each case breaks one rule of the server. -5 is a whole number, so it passes the dialog's own
    // check and is refused only afterwards.
    const struct {
        const char* name;
        const char* path;
        const char* maximum;
        int32_t number;
    } cases[] = {
        {"Public", "D:\\Public", "-1", directory::err::E_NERR_DUPLICATE_SHARE},
        {"x/y", "D:\\Public", "-1", directory::err::E_INVALID_NAME},
        {"Nowhere", "D:\\Nowhere", "-1", directory::err::E_NERR_UNKNOWN_DEV_DIR},
        {"Negative", "D:\\Public", "-5", directory::err::E_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        ui.expectDialog<frmAddShare>([&](frmAddShare& dialog) {
            fill(dialog, c.path, c.name, c.maximum);
            dialog.cmdOK->click();
        });
        ui.expectMessage(QStringLiteral("Error Adding a new Share, ") + c.name + kLineBreak +
                         modAPI_Error::ApiErrorText(c.number));
        window.cmdAddShare->click();
    }
    EXPECT_EQ(entries(), (QStringList{"Payroll$", "Public", "Quotes", "Vault"}));
}

TEST(frmAddShare, TheChosenFolderNamesTheShare) {
    QTemporaryDir folder;
    const QString chosen = QDir::cleanPath(folder.path());
    // The share is named after the last element of the folder's path. A root has no such element,
    // so its whole path becomes the name.
    const struct {
        QString folder;
        QString path;
        QString element;
    } cases[] = {
        {chosen, chosen, QDir(chosen).dirName()},
        {QDir::rootPath(), QDir::rootPath(), QDir::rootPath()},
    };
    for (const auto& c : cases) {
        FolderChoice choice(c.folder);
        frmAddShare dialog;
        dialog.show();
        dialog.txtFilePath->setText("D:\\Earlier");
        dialog.cmdFiles->click();
        // The folder dialog opens at the root even though the box already held a path.
        EXPECT_EQ(FolderChoice::startedAt, QDir::rootPath());
        EXPECT_EQ(dialog.txtFilePath->text(), c.path);
        EXPECT_EQ(dialog.txtShareName->text(), c.element);
        EXPECT_EQ(dialog.txtShareDesc->text(), c.element);
    }
}

TEST(frmAddShare, ACancelledBrowseKeepsThePathTrimmedAndNamesTheShareFromIt) {
    FolderChoice cancel(std::nullopt);
    frmAddShare dialog;
    dialog.show();
    dialog.txtFilePath->setText("  D:\\Sales\\Quotes  ");
    // Overwritten although the browse is cancelled, because the name is derived again from the
    // path in the box, whose last element is Quotes.
    dialog.txtShareName->setText("typed name");
    dialog.cmdFiles->click();
    EXPECT_EQ(dialog.txtFilePath->text(), "D:\\Sales\\Quotes");
    EXPECT_EQ(dialog.txtShareName->text(), "Quotes");
    EXPECT_EQ(dialog.txtShareDesc->text(), "Quotes");
}

#include "shares/frmAddShare.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <utility>

#include "core/Blanks.h"
#include "directory/ShellServices.h"
#include "shares/AddShareCaller.h"
#include "shares/LastPathElement.h"
#include "shares/MaxUserCountText.h"
#include "shares/gui/Look.h"
#include "shares/modShell.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/Named.h"

using ui::named;

frmAddShare::frmAddShare(QWidget* parent) : QDialog(parent) {
    named(this, QStringLiteral("frmAddShare"));
    setWindowTitle(QStringLiteral("Add Share"));
    auto caption = [this](int index, const char* text) {
        lblCaption[index] = named(new QLabel(QString::fromLatin1(text), this),
                                  QStringLiteral("lblCaption(%1)").arg(index));
    };
    caption(0, "File Path:");
    caption(2, "Share Name:");
    caption(1, "Description:");
    caption(5, "Max User Count:");
    txtFilePath = named(new QLineEdit(this), QStringLiteral("txtFilePath"));
    cmdFiles = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdFiles"));
    cmdFiles->setEnabled(false);
    cmdFiles->setFixedWidth(32);
    txtShareName = named(new QLineEdit(this), QStringLiteral("txtShareName"));
    txtShareDesc = named(new QLineEdit(this), QStringLiteral("txtShareDesc"));
    txtMaxUserCount = named(new QLineEdit(this), QStringLiteral("txtMaxUserCount"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);
    txtFilePath->setMinimumWidth(280);

    auto* grid = new QGridLayout(this);
    const std::pair<int, QLineEdit*> rows[] = {
        {0, txtFilePath}, {2, txtShareName}, {1, txtShareDesc}, {5, txtMaxUserCount}};
    int row = 0;
    for (const auto& [index, box] : rows) {
        lblCaption[index]->setBuddy(box);
        grid->addWidget(lblCaption[index], row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    grid->addWidget(cmdFiles, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, row, 0, 1, 3);
    ui::applyFixedFrame(this);

    connect(cmdFiles, &QPushButton::clicked, this, ui::guarded(this, &frmAddShare::cmdFiles_Click));
    connect(cmdOK, &QPushButton::clicked, this, ui::guarded(this, &frmAddShare::cmdOK_Click));
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddShare::reject);
}

void frmAddShare::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can get more than one show event; without this flag a later one would put the
    // maximum back to -1 over what was typed.
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void frmAddShare::Form_Load() {
    cmdFiles->setEnabled(true);
    txtMaxUserCount->setText(QStringLiteral("-1"));
}

void frmAddShare::cmdFiles_Click() {
    QString path = core::trimBlanks(txtFilePath->text());
    // A cancelled browse leaves path as it was; the fields below are filled from it either way.
    modShell::BrowseForFolder(directory::csidl::Drives, directory::kBrowseFileSystemFoldersOnly,
                              path, QStringLiteral("Select a Folder"), this);
    txtFilePath->setText(path);
    // Both fields are replaced, whatever they held. For "C:\Data\Docs" the last separator is at 7,
    // so the text from 8 on, "Docs", is proposed; "C:\" is proposed whole.
    txtShareName->setText(shares::LastPathElement(path));
    txtShareDesc->setText(shares::LastPathElement(path));
}

void frmAddShare::cmdOK_Click() {
    // Checked before anything is handed over: on a bad number the dialog stays open with m_parent
    // still set, so the next OK can answer.
    const std::optional<int32_t> maximum = shares::MaxUserCountFromText(txtMaxUserCount->text());
    if (!maximum) {
        ui::msgBox(QStringLiteral("The Max User Count must be a whole number; -1 means no limit."));
        return;
    }
    // The answer is handed over before accept ends the dialog, so the caller's fields are filled
    // by the time the modal call returns.
    if (AddShareCaller* parent = std::exchange(m_parent, nullptr)) {
        parent->IsCancel(false);
        parent->FilePath(txtFilePath->text());
        parent->ShareName(txtShareName->text());
        parent->ShareDesc(txtShareDesc->text());
        parent->MaxUserCount(*maximum);
    }
    accept();
}

void frmAddShare::reject() {
    // Closed by its frame or Esc as well: the window must not act on an earlier answer.
    if (AddShareCaller* parent = std::exchange(m_parent, nullptr)) parent->IsCancel(true);
    QDialog::reject();
}

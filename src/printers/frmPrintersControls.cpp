// The controls of the Printers window, their arrangement and the signals they raise.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "printers/frmPrinters.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "ui/gui/ListChoice.h"
#include "ui/gui/ListView.h"
#include "ui/gui/Named.h"
#include "ui/gui/ValueLabel.h"

using ui::named;

namespace {

QLabel* heading(const QString& text, const QString& name, QWidget* parent) {
    auto* label = named(new QLabel(text, parent), name);
    // font() gives a copy, so the bold version has to be set back on the label.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // The headings stand out in the system's highlight colour, whatever the theme.
    label->setForegroundRole(QPalette::Highlight);
    return label;
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
    // One shared width argument here keeps the value labels of this window alike.
    return ui::valueLabel(name, parent, 140);
}

ui::ListView* listBox(const QString& name, QWidget* parent) {
    auto* list = named(new ui::ListView(parent), name);
    list->setUniformItemSizes(true);
    list->setFixedSize(520, 110);
    return list;
}

// A caption to the left of its value, labelling it for assistive technology.
QLabel* caption(const QString& text, QLabel* value, QWidget* parent) {
    // The caption's name is derived from its value's, as lblPath gives lblPathCaption, so the
    // value must have its name before the caption is made.
    auto* label = named(new QLabel(text, parent), value->objectName() + QStringLiteral("Caption"));
    label->setBuddy(value);
    return label;
}

}  // namespace

// Creates the controls as children of the window, so Qt deletes them with it. The pointers in the
// header have no initial value, so nothing may touch them before this has run.
void frmPrinters::buildControls() {
    lblPrintersHeading =
        heading(QStringLiteral("Printers (Queues):"), QStringLiteral("lblPrintersHeading"), this);
    lstPrinters = listBox(QStringLiteral("lstPrinters"), this);
    // Qt's default tab order follows creation, so Close comes after the queue list and before the
    // job list. The ampersand makes Alt+C its shortcut.
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
    lblDescription = valueLabel(QStringLiteral("lblDescription"), this);
    lblPath = valueLabel(QStringLiteral("lblPath"), this);
    lblStatus = valueLabel(QStringLiteral("lblStatus"), this);
    lblLocation = valueLabel(QStringLiteral("lblLocation"), this);
    lblModel = valueLabel(QStringLiteral("lblModel"), this);
    lblDevices = valueLabel(QStringLiteral("lblDevices"), this);
    lblProcessors = valueLabel(QStringLiteral("lblProcessors"), this);
    lblStartTime = valueLabel(QStringLiteral("lblStartTime"), this);
    lblUntilTime = valueLabel(QStringLiteral("lblUntilTime"), this);
    lblADsPath = valueLabel(QStringLiteral("lblADsPath"), this);
    lblADsClass = valueLabel(QStringLiteral("lblADsClass"), this);
    lblPrintJobsHeading =
        heading(QStringLiteral("Print Jobs:"), QStringLiteral("lblPrintJobsHeading"), this);
    lstPrintJobs = listBox(QStringLiteral("lstPrintJobs"), this);
    lblHostQueue = valueLabel(QStringLiteral("lblHostQueue"), this);
    lblNotify = valueLabel(QStringLiteral("lblNotify"), this);
    lblTimeSubmitted = valueLabel(QStringLiteral("lblTimeSubmitted"), this);
    lblJobUser = valueLabel(QStringLiteral("lblJobUser"), this);
    lblJobPriority = valueLabel(QStringLiteral("lblJobPriority"), this);
    lblJobSize = valueLabel(QStringLiteral("lblJobSize"), this);
    lblTotalPages = valueLabel(QStringLiteral("lblTotalPages"), this);
}

void frmPrinters::arrangeControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto fullRow = [&](QWidget* widget) { grid->addWidget(widget, row++, 0, 1, 4); };
    auto valueRow = [&](const char* text, QLabel* value) {
        grid->addWidget(caption(QString::fromLatin1(text), value, this), row, 0);
        grid->addWidget(value, row++, 1, 1, 3);
    };
    fullRow(lblPrintersHeading);
    fullRow(lstPrinters);
    grid->addWidget(cmdClose, row++, 3, Qt::AlignRight);
    valueRow("Description:", lblDescription);
    valueRow("Path:", lblPath);
    valueRow("Status:", lblStatus);
    valueRow("Location", lblLocation);
    valueRow("Model:", lblModel);
    valueRow("Devices:", lblDevices);
    valueRow("Processor:", lblProcessors);
    // The queue's hours share one row.
    grid->addWidget(caption(QStringLiteral("Start Time:"), lblStartTime, this), row, 0);
    grid->addWidget(lblStartTime, row, 1);
    grid->addWidget(caption(QStringLiteral("Until Time:"), lblUntilTime, this), row, 2);
    grid->addWidget(lblUntilTime, row++, 3);
    valueRow("ADs Path:", lblADsPath);
    valueRow("ADs Class:", lblADsClass);
    fullRow(lblPrintJobsHeading);
    fullRow(lstPrintJobs);
    valueRow("Host Queue:", lblHostQueue);
    valueRow("Notify:", lblNotify);
    valueRow("Time Submitted:", lblTimeSubmitted);
    valueRow("Job User:", lblJobUser);
    valueRow("Job Priority:", lblJobPriority);
    valueRow("Job Size:", lblJobSize);
    valueRow("Total Pages:", lblTotalPages);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Owned, so no taskbar entry.
    ui::applyFixedFrame(this);
}

void frmPrinters::connectHandlers() {
    // The selection, however it is made, and a click on the selected entry, which reads it
    // again.
    auto* queueChoice = new ui::ListChoice(lstPrinters);
    connect(queueChoice, &ui::ListChoice::chosen, this,
            ui::guarded(this, &frmPrinters::lstPrinters_Click));
    // Jobs of no chosen queue could not be read: they go with the queue's selection.
    connect(queueChoice, &ui::ListChoice::cleared, lstPrintJobs, &ui::ListView::clear);
    connect(new ui::ListChoice(lstPrintJobs), &ui::ListChoice::chosen, this,
            ui::guarded(this, &frmPrinters::lstPrintJobs_Click));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

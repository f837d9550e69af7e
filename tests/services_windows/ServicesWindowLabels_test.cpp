// What a user reads in the Services window: every value label beside its caption, each
// showing the field of the chosen service it is captioned with, and the access keys of the
// buttons.
#include <QGridLayout>
#include <QKeySequence>

#include "ServicesWindowFixture.h"

using namespace servicestest;

namespace {

// The caption in the grid cell left of a value label; empty when there is none.
QString captionBeside(QLabel* value) {
    auto* grid = qobject_cast<QGridLayout*>(value->parentWidget()->layout());
    if (!grid) return QStringLiteral("<no grid>");
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(value), &row, &column, &rowSpan, &columnSpan);
    QLayoutItem* left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
    auto* caption = left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
    if (!caption) return QStringLiteral("<no caption>");
    // The caption names its value for assistive technology too.
    if (caption->buddy() != value) return QStringLiteral("<caption of another label>");
    return caption->text();
}

struct Row {
    const char* caption;
    QLabel* frmServices::*label;
    // The label's text for RpcSs, Spooler and Alerter of the service network.
    const char* shown[3];
};

// Top to bottom as the window lays them out. The account path and the start-up parameters
// cannot be read from a service, so they say so; a field the service does not hold shows
// "Error", but for the file path, which stays empty.
const Row kRows[] = {
    {"Service Status:", &frmServices::lblServiceStatus, {"Running", "Running", "Running"}},
    {"Service Name:", &frmServices::lblServiceName, {"RpcSs", "Spooler", "Alerter"}},
    {"Order Group:", &frmServices::lblOrderGroup, {"COM Infrastructure", "Error", "Error"}},
    {"Host Name:",
     &frmServices::lblHostName,
     {"WinNT://SALES/SALESPDC", "WinNT://SALES/SALESPDC", "WinNT://SALES/SALESPDC"}},
    {"Startup Type:", &frmServices::lblStartupType, {"Automatic", "Automatic", "Manual"}},
    {"Dependencies:",
     &frmServices::lblDependencies,
     {"", "RpcSs; LanmanWorkstation; Tcpip", "LanmanWorkstation"}},
    {"Service Type:",
     &frmServices::lblServiceType,
     {"Win32 Process", "Interactive Process: Own Process", "Win32 Share Process"}},
    {"Error Control:",
     &frmServices::lblErrorControl,
     {"No Error", "No Error", "Service ignores error"}},
    {"Account Name:", &frmServices::lblAcctName, {"LocalSystem", "Error", "Error"}},
    {"Account Path",
     &frmServices::lblAcctPath,
     {"Not available...", "Not available...", "Not available..."}},
    {"Startup Parms:",
     &frmServices::lblStartupParms,
     {"Not available...", "Not available...", "Not available..."}},
    {"File Path:", &frmServices::lblFilePath, {"C:\\WINNT\\system32\\rpcss.exe", "", ""}},
};

}  // namespace

TEST_F(ServicesWindowTest, EveryValueLabelShowsItsCaptionedFieldOfTheChosenService) {
    open();
    const char* const services[] = {"RpcSs", "Spooler", "Alerter"};
    for (int s = 0; s < 3; ++s) {
        chooseService(QString::fromLatin1(services[s]));
        int previousRow = 0;
        for (const Row& row : kRows) {
            QLabel* value = window().*row.label;
            SCOPED_TRACE(std::string(services[s]) + " " + value->objectName().toStdString());
            EXPECT_EQ(value->text(), QString::fromLatin1(row.shown[s]));
            EXPECT_EQ(captionBeside(value), QString::fromLatin1(row.caption));
            int gridRow = 0, column = 0, span = 0, columnSpan = 0;
            auto* grid = static_cast<QGridLayout*>(window().layout());
            grid->getItemPosition(grid->indexOf(value), &gridRow, &column, &span, &columnSpan);
            EXPECT_EQ(gridRow, previousRow + 1);
            previousRow = gridRow;
        }
    }
}

TEST_F(ServicesWindowTest, EveryButtonHasItsCaptionAndAccessKey) {
    open();
    const struct {
        QPushButton* frmServices::*button;
        const char* caption;
        QKeyCombination key;
    } buttons[] = {
        {&frmServices::cmdStart, "&Start", Qt::ALT | Qt::Key_S},
        {&frmServices::cmdStop, "S&top", Qt::ALT | Qt::Key_T},
        {&frmServices::cmdPause, "&Pause", Qt::ALT | Qt::Key_P},
        {&frmServices::cmdContinue, "Contin&ue", Qt::ALT | Qt::Key_U},
        {&frmServices::cmdClose, "&Close", Qt::ALT | Qt::Key_C},
    };
    for (const auto& b : buttons) {
        QPushButton* button = window().*b.button;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(button->shortcut(), QKeySequence(b.key));
    }
}

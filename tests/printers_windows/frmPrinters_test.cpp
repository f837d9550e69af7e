#include "PrintersWindowFixture.h"
#include "directory/Binding.h"
#include "directory/TypedViews.h"

using namespace printerstest;

namespace {

using Printers = PrintersWindowFixture;

// Copies the texts as they are at the call. The result is a snapshot that later clicks do not
// alter, so a test can keep it and compare it with a newer one.
QStringList texts(std::initializer_list<const QLabel*> labels) {
    QStringList values;
    for (const QLabel* label : labels) values.append(label->text());
    return values;
}

// The expected lists in the tests match by position: a label added or moved here shifts every one
// of them.
QStringList queueLabels(const frmPrinters& w) {
    return texts({w.lblDescription, w.lblPath, w.lblStatus, w.lblLocation, w.lblModel, w.lblDevices,
                  w.lblProcessors, w.lblStartTime, w.lblUntilTime, w.lblADsPath, w.lblADsClass});
}

// The last three numeric labels and the priority tell two states apart: "0" after a job was looked
// up without a value, empty when no job was ever chosen.
QStringList jobLabels(const frmPrinters& w) {
    return texts({w.lblHostQueue, w.lblNotify, w.lblTimeSubmitted, w.lblJobUser, w.lblJobPriority,
                  w.lblJobSize, w.lblTotalPages});
}

TEST_F(Printers, OpensOnTheFirstQueueOfTheChosenComputer) {
    frmPrinters& w = openFor("FS01");
    EXPECT_EQ(w.windowTitle(), "Printers On: FS01");
    EXPECT_EQ(entries(w.lstPrinters), (QStringList{"Door", "Laser", "Plotter"}));
    ASSERT_EQ(w.lstPrinters->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(w.lstPrinters->selectedText(), "Door");
    // A queue without processor and data type still shows the frame of that label.
    EXPECT_EQ(queueLabels(w),
              (QStringList{"", "", "The printer door is open'", "", "", "", "   [DataType: ]", "",
                           "", "WinNT://SALES/FS01/Door", "PrintQueue"}));
    EXPECT_EQ(w.lstPrintJobs->count(), 0);

    // The notice comes before every opening, and the one window is brought back.
    ui.expectMessage(kPrintersNotice);
    QTest::mouseClick(frmDirwarden::instance().cmdAdminPrinters, Qt::LeftButton);
    EXPECT_EQ(frmDirwarden::instance().findChildren<frmPrinters*>().size(), 1);
}

TEST_F(Printers, ShowsAQueueItsJobsAndAJob) {
    frmPrinters& w = openFor("FS01");
    click(w.lstPrinters, "Laser");
    EXPECT_EQ(queueLabels(w),
              (QStringList{"Sales laser", "\\\\FS01\\Laser", "The printer is currently printing.",
                           "1st floor", "LaserWriter 16/600", "LPT1:", "WinPrint   [DataType: RAW]",
                           "00:00:00", "18:30:00", "WinNT://SALES/FS01/Laser", "PrintQueue"}));
    // An entry is the job's description, three spaces, then the job's name between "[-" and "-]".
    // Without a description it starts with the spaces, as for job 7, and a name may itself hold
    // hyphens, as "spool-a" does.
    EXPECT_EQ(entries(w.lstPrintJobs), (QStringList{"report   [-12-]", "plan [-rev B   [-30-]",
                                                    "   [-7-]", "Scan   [-spool-a-]"}));
    click(w.lstPrintJobs, "report   [-12-]");
    // The size is a plain number, without separators.
    EXPECT_EQ(jobLabels(w), (QStringList{"WinNT://SALES/FS01/Laser", "bob", "12/21/26 09:30:00",
                                         "alice", "2", "1048576", "4"}));
    // This job lacks most values: missing texts become empty and missing numbers 0, while the host
    // queue and the pages are still shown.
    click(w.lstPrintJobs, "Scan   [-spool-a-]");
    EXPECT_EQ(jobLabels(w), (QStringList{"WinNT://SALES/FS01/Laser", "", "", "", "0", "0", "2"}));
}

// The name is cut from the first "[-" to the closing "-]". In "plan [-rev B   [-30-]" the
// description already holds a "[-", so the cut starts too early and yields more than "30".
TEST_F(Printers, AJobWhoseDescriptionHoldsTheMarkIsNotFound) {
    frmPrinters& w = openFor("FS01");
    click(w.lstPrinters, "Laser");
    // Fills the job labels first, so the comparison below shows that a failed lookup clears them,
    // the host queue included.
    click(w.lstPrintJobs, "report   [-12-]");
    // Its entry gives the name "rev B   [-30", which no job of the queue has.
    click(w.lstPrintJobs, "plan [-rev B   [-30-]");
    EXPECT_EQ(jobLabels(w), (QStringList{"", "", "", "", "0", "0", "0"}));
}

TEST_F(Printers, ASecondQueueClearsTheJobListButNotTheJobLabels) {
    frmPrinters& w = openFor("FS01");
    click(w.lstPrinters, "Laser");
    click(w.lstPrintJobs, "report   [-12-]");
    // Kept from before the change of queue, to be compared after it.
    const QStringList jobShown = jobLabels(w);
    click(w.lstPrinters, "Plotter");
    EXPECT_EQ(w.lstPrintJobs->count(), 0);
    EXPECT_EQ(jobLabels(w), jobShown);
    // Its status cannot be read, and its two devices have no single text.
    EXPECT_EQ(w.lblStatus->text(), "The printer has no problems.");
    EXPECT_EQ(w.lblDescription->text(), "Plans");
    EXPECT_EQ(w.lblDevices->text(), QString());
}

TEST_F(Printers, AComputerWithoutPrintersShowsNothing) {
    frmPrinters& w = openFor("WS01");
    EXPECT_EQ(w.windowTitle(), "Printers On: WS01");
    EXPECT_EQ(w.lstPrinters->count(), 0);
    EXPECT_TRUE(w.lstPrinters->selectedRow() < 0);
    EXPECT_EQ(w.lstPrintJobs->count(), 0);
    for (const QString& text : queueLabels(w) + jobLabels(w)) EXPECT_EQ(text, QString());
}

TEST_F(Printers, KeepsToItsComputerAndListsAnotherWhenHandedOne) {
    frmPrinters& w = openFor("FS01");
    click(w.lstPrinters, "Laser");
    click(w.lstPrintJobs, "report   [-12-]");
    // Choosing another computer in the main window changes nothing here.
    testsupport::chooseComputer("WS01");
    // The main window now stands on WS01, so the FS01 path shows that the Printers window binds
    // queues through the computer it was opened for.
    click(w.lstPrinters, "Door");
    EXPECT_EQ(w.lblADsPath->text(), "WinNT://SALES/FS01/Door");

    // Handed WS01, the window lists it and keeps nothing of FS01 on show.
    ui.expectMessage(kPrintersNotice);
    QTest::mouseClick(frmDirwarden::instance().cmdAdminPrinters, Qt::LeftButton);
    // The same object is reused, so the reference taken at the first opening stays valid for the
    // checks below.
    EXPECT_EQ(frmPrinters::current(), &w);
    EXPECT_EQ(w.windowTitle(), "Printers On: WS01");
    EXPECT_EQ(w.lstPrinters->count(), 0);
    // Unlike a change of queue, which leaves the job labels alone, a change of computer empties
    // them too.
    for (const QString& text : queueLabels(w) + jobLabels(w)) EXPECT_EQ(text, QString());
}

TEST_F(Printers, AClickOnTheSelectedQueueReadsItAgainAndCtrlClickLetsItGo) {
    frmPrinters& w = openFor("FS01");
    click(w.lstPrinters, "Laser");
    directory::IADsPrintQueue(directory::ADsGetObject("WinNT://SALES/FS01/Laser")).Pause();
    click(w.lstPrinters, "Laser");
    EXPECT_EQ(w.lblStatus->text(), "The printer is paused.");

    // Deselected, the queue takes its jobs along: none of them could be read without it.
    const int laser = w.lstPrinters->findRow(u"Laser");
    QTest::mouseClick(w.lstPrinters->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      w.lstPrinters->visualRowRect(laser).center());
    EXPECT_TRUE(w.lstPrinters->selectedRow() < 0);
    EXPECT_EQ(w.lstPrintJobs->count(), 0);
}

TEST_F(Printers, CaptionsHeadingsAndClose) {
    frmPrinters& w = openFor("FS01");
    const std::pair<const QLabel*, const char*> captions[] = {
        {w.lblDescription, "Description:"},
        {w.lblPath, "Path:"},
        {w.lblStatus, "Status:"},
        {w.lblLocation, "Location"},
        {w.lblModel, "Model:"},
        {w.lblDevices, "Devices:"},
        {w.lblProcessors, "Processor:"},
        {w.lblStartTime, "Start Time:"},
        {w.lblUntilTime, "Until Time:"},
        {w.lblADsPath, "ADs Path:"},
        {w.lblADsClass, "ADs Class:"},
        {w.lblHostQueue, "Host Queue:"},
        {w.lblNotify, "Notify:"},
        {w.lblTimeSubmitted, "Time Submitted:"},
        {w.lblJobUser, "Job User:"},
        {w.lblJobPriority, "Job Priority:"},
        {w.lblJobSize, "Job Size:"},
        {w.lblTotalPages, "Total Pages:"}};
    for (const auto& [value, text] : captions) {
        // Captions are found by name: a value label named lblPath needs a caption named
        // lblPathCaption. Renaming one without the other ends the test at the assertion, before
        // the null pointer is used.
        const auto* caption = w.findChild<QLabel*>(value->objectName() + "Caption");
        ASSERT_TRUE(caption) << value->objectName().toStdString();
        EXPECT_EQ(caption->text(), QString::fromLatin1(text));
        EXPECT_EQ(caption->buddy(), value);
    }
    for (const QLabel* heading : {w.lblPrintersHeading, w.lblPrintJobsHeading}) {
        EXPECT_TRUE(heading->font().bold());
        // Checks the palette role and not a fixed colour, so the test holds under any colour
        // scheme.
        EXPECT_EQ(heading->foregroundRole(), QPalette::Highlight);
    }
    EXPECT_EQ(w.lblPrintersHeading->text(), "Printers (Queues):");
    EXPECT_EQ(w.lblPrintJobsHeading->text(), "Print Jobs:");
    EXPECT_EQ(w.cmdClose->text(), "&Close");

    // Sent to the list, not to the window: Escape must close the window while a control inside it
    // has the focus.
    QTest::keyClick(w.lstPrinters, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

/*
 * Checks how cPrintJobs lists the jobs of a queue and reads one job into its public fields. The
 * object takes its computer from the choice handed to the constructor; each call then names the
 * queue and, when reading, the job. Results stay in the object, so some tests read a good job
 * first to show that a later, failing read clears it. Where a message box is due, the test
 * announces it before the call that raises it.
 */
#include "printers/cPrintJobs.h"
#include "PrintersFixture.h"

using namespace printerstest;

namespace {

class PrintJobs : public PrintersFixture {
  protected:
    PrintJobs() : jobs(choiceOf("FS01")) {}
    void read(const QString& job, const char* queue = "Laser") {
        jobs.PrintJobInfo(domain, "FS01", QString::fromUtf8(queue), job, false);
    }
    // PrintJobName is expected to be empty as well, unlike the queue name in cPrinters, which
    // keeps what was asked for.
    void expectCleared() {
        for (const QString* field :
             {&jobs.PrintJobName, &jobs.PrintJobDesc, &jobs.HostPrintQueue, &jobs.PrintJobNotify,
              &jobs.PrintJobTimeSubmitted, &jobs.PrintJobUser, &jobs.ADsPath, &jobs.ADsClass,
              &jobs.PrintStatusText})
            EXPECT_EQ(*field, QString());
        for (const int32_t* number : {&jobs.PrintStatus, &jobs.PrintJobPriority, &jobs.PrintJobSize,
                                      &jobs.PrintJobTotalPages})
            EXPECT_EQ(*number, 0);
    }
    cPrintJobs jobs;
};

TEST_F(PrintJobs, ListsOneEntryPerReadableJob) {
    list.AddItem("left over");
    // The expected order is that of the job names as text, so 30 comes before 7 although the
    // network gives 7 first.
    jobs.EnumPrintJobs(list, domain, "FS01", false, "Laser");
    // Job 31's description cannot be read: it is not listed.
    EXPECT_EQ(list.items, (QStringList{"report   [-12-]", "plan [-rev B   [-30-]", "   [-7-]",
                                       "Scan   [-spool-a-]"}));
    // A queue without jobs still clears the entries of the previous call.
    jobs.EnumPrintJobs(list, domain, "FS01", false, "Door");
    EXPECT_TRUE(list.items.isEmpty());
}

TEST_F(PrintJobs, ListingReportsAMissingQueueOrComputer) {
    list.AddItem("left over");
    ui.expectMessage("Could not get the Print Queue object for the printer, Gone");
    jobs.EnumPrintJobs(list, domain, "FS01", false, "Gone");
    EXPECT_TRUE(list.items.isEmpty());

    list.AddItem("left over");
    ui.expectMessage("Could not get the computer object for the computer, FS01");
    // Built without a choice, it has no computer, and the name passed in the call is not used to
    // find one.
    cPrintJobs unbound;
    unbound.EnumPrintJobs(list, domain, "FS01", false, "Laser");
    EXPECT_TRUE(list.items.isEmpty());
}

TEST_F(PrintJobs, ReadsEveryFieldOfAJob) {
    read("12");
    EXPECT_EQ(jobs.PrintJobName, "12");
    EXPECT_EQ(jobs.PrintJobDesc, "report");
    EXPECT_EQ(jobs.HostPrintQueue, "WinNT://SALES/FS01/Laser");
    EXPECT_EQ(jobs.PrintJobNotify, "bob");
    EXPECT_EQ(jobs.PrintJobTimeSubmitted, "12/21/26 09:30:00");
    EXPECT_EQ(jobs.PrintJobUser, "alice");
    EXPECT_EQ(jobs.ADsPath, "WinNT://SALES/FS01/Laser/12");
    EXPECT_EQ(jobs.ADsClass, "PrintJob");
    EXPECT_EQ(jobs.PrintJobPriority, 2);
    EXPECT_EQ(jobs.PrintJobSize, 1048576);
    EXPECT_EQ(jobs.PrintJobTotalPages, 4);
    EXPECT_EQ(jobs.PrintStatus, 1);
    EXPECT_EQ(jobs.PrintStatusText, "The printer is paused.");
}

// A number is matched by value, so 07 finds job 7; other names are matched as text in any case.
// PrintJobName keeps the text that was asked for, not the job's own name.
TEST_F(PrintJobs, FindsTheJobByNumberOrElseByItsText) {
    const std::tuple<const char*, const char*, int32_t, const char*> cases[] = {
        {"7", "", 1025, ""},  // printing and paused together: no sentence
        {"07", "", 1025, ""},
        {"30", "plan [-rev B", 0, "The printer has no problems."},
        {"spool-a", "Scan", 8, "The printer is off-line."},
        {"SPOOL-A", "Scan", 8, "The printer is off-line."},
    };
    for (const auto& [name, description, status, text] : cases) {
        read(QString::fromUtf8(name));
        EXPECT_EQ(jobs.PrintJobName, QString::fromUtf8(name));
        EXPECT_EQ(jobs.PrintJobDesc, QString::fromUtf8(description)) << name;
        EXPECT_EQ(jobs.PrintStatus, status) << name;
        EXPECT_EQ(jobs.PrintStatusText, QString::fromUtf8(text)) << name;
    }
}

TEST_F(PrintJobs, NoMatchingJobLeavesTheFieldsClearedWithoutAMessage) {
    // The last is what the list gives for job 30, whose description holds "[-".
    for (const char* name : {"99", "nothing", "", "rev B   [-30"}) {
        read("12");
        read(QString::fromUtf8(name));
        SCOPED_TRACE(name);
        expectCleared();
    }
}

// Jobs 30 and 31 both end with status 0, but just the first could be read, so it alone gets the
// no-problems sentence. A queue differs: its unreadable status does read as no problems.
TEST_F(PrintJobs, AJobStatusThatCannotBeReadGetsNoSentence) {
    read("31");
    EXPECT_EQ(jobs.PrintJobUser, "carol");
    EXPECT_EQ(jobs.PrintJobSize, 99);
    EXPECT_EQ(jobs.PrintJobDesc, QString());
    EXPECT_EQ(jobs.PrintStatus, 0);
    EXPECT_EQ(jobs.PrintStatusText, QString());
}

TEST_F(PrintJobs, ReadingReportsAMissingQueueOrComputer) {
    read("12");
    ui.expectMessage("Could not get the Print Queue object for the Print Queue, Gone");
    read("12", "Gone");
    expectCleared();

    ui.expectMessage("Could not get the computer object for the computer, FS01");
    cPrintJobs unbound;
    unbound.PrintJobInfo(domain, "FS01", "Laser", "12", false);
    EXPECT_EQ(unbound.PrintJobName, QString());
}

}  // namespace

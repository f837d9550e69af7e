// The demo network shows every printer case the window can meet.
#include <gtest/gtest.h>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "printers/cPrintJobs.h"
#include "printers/cPrinters.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace {

// Walks the demo network as the window would: it lists a computer's queues, then reads each
// queue's status sentence and job entries, and collects both over all queues. The checks ask only
// whether certain texts occur, so the demo data can gain queues and jobs without breaking them.
// Each cPrinters or cPrintJobs works on the Snapshot it was built from, hence a new one for the
// server.
TEST(DemoPrinters, QueuesAndJobsOfEveryKind) {
    auto net = testsupport::TestNetwork::demo();
    testsupport::ScriptedUi ui;
    testsupport::ListBoxDouble queues;
    core::Snapshot workstation;
    workstation.NtComputer = directory::ADsGetObject("WinNT://WS101");
    cPrinters printers(workstation);
    const QString domain = QStringLiteral("WinNT://CORP");

    printers.EnumPrinters(queues, domain, "WS101", false);
    // The server's queues go into this same list box, so it has to be empty here.
    EXPECT_TRUE(queues.items.isEmpty());

    core::Snapshot server;
    server.NtComputer = directory::ADsGetObject("WinNT://APPSRV1");
    printers = cPrinters(server);
    cPrintJobs jobs(server);
    printers.EnumPrinters(queues, domain, "APPSRV1", false);
    QStringList texts;
    QStringList entries;
    testsupport::ListBoxDouble jobList;
    for (const QString& queue : queues.items) {
        printers.PrinterInfo(domain, "APPSRV1", queue, false);
        // Copied at once, because the next PrinterInfo call replaces it.
        texts.append(printers.PrintStatusText);
        jobs.EnumPrintJobs(jobList, domain, "APPSRV1", false, queue);
        entries += jobList.items;
    }
    EXPECT_TRUE(texts.contains("The printer is paused."));
    EXPECT_TRUE(texts.contains("The printer door is open'"));
    // One queue's status cannot be read: it reads as no problems.
    EXPECT_GE(texts.count("The printer has no problems."), 2);
    EXPECT_TRUE(entries.contains("floor plan [-level 3-] draft   [-118-]"));
    EXPECT_TRUE(entries.contains("   [-119-]"));
    EXPECT_TRUE(entries.contains("Local Downlevel Document   [-spool-tmp-]"));

    // Printing and paused at once has no sentence.
    jobs.PrintJobInfo(domain, "APPSRV1", "PlanPlotter", "118", false);
    // 1025 is 1024 + 1, two flags set together.
    EXPECT_EQ(jobs.PrintStatus, 1025);
    EXPECT_EQ(jobs.PrintStatusText, QString());
    EXPECT_EQ(jobs.PrintJobSize, 1048576);
}

}  // namespace

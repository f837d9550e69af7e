// A print scheduler's printer and job states as the codes the print-queue and print-job
// objects report, and the sentence the Printers window shows for each.
#include <gtest/gtest.h>

#include "core/modMain.h"
#include "platform/adsi/ipp/PrinterStates.h"

namespace {

using platform::ipp::jobStatus;
using platform::ipp::printerStatus;

TEST(PrinterStates, TheWeightiestReasonGivesThePrintersSentence) {
    constexpr int idle = 3, processing = 4, stopped = 5;
    const struct {
        int state;
        const char* reasons;
        const char* sentence;
    } cases[] = {
        {idle, "none", "The printer has no problems."},
        {processing, "none", "The printer is currently printing."},
        {stopped, "paused", "The printer is paused."},
        {stopped, "media-jam-error", "The printer has a paper jam."},
        {processing, "media-empty-warning,toner-low-report", "The printer is out of paper."},
        {idle, "toner-low-warning", "The toner is low in the printer."},
        {idle, "marker-supply-empty-error", "Printer is out of toner."},
        {stopped, "offline-report", "The printer is off-line."},
        {stopped, "cover-open-error", "The printer door is open'"},
        {processing, "connecting-to-device", "The printer is waiting...."},
        // A pause outweighs what else is wrong.
        {stopped, "media-jam-error,paused", "The printer is paused."},
        // Stopped for a reason no code stands for.
        {stopped, "some-vendor-reason", "The printer has an error."},
    };
    for (const auto& c : cases) {
        const QStringList reasons = QString::fromLatin1(c.reasons).split(u',');
        EXPECT_EQ(modMain::PrinterStatusText(printerStatus(c.state, reasons)),
                  QString::fromLatin1(c.sentence))
            << c.state << ' ' << c.reasons;
    }
}

TEST(PrinterStates, EachJobStateIsOneStatusFlag) {
    const std::pair<int, int32_t> cases[] = {{3, 0},     {4, 0x1}, {5, 0x10}, {6, 0x1},
                                             {7, 0x100}, {8, 0x2}, {9, 0x80}};
    for (const auto& [state, flag] : cases) EXPECT_EQ(jobStatus(state), flag) << state;
}

}  // namespace

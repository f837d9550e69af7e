/*
 * Pins down the exact sentence that modMain::PrinterStatusText gives for a printer status number.
 * One test walks a table of codes that have a sentence, the other feeds combinations and unlisted
 * numbers and expects an empty QString. Together they show that the number is matched as a whole
 * and not bit by bit.
 */
#include <gtest/gtest.h>

#include "core/modMain.h"

namespace {

TEST(PrinterStatusText, GivesTheSentenceOfEachSingleCode) {
    // Zero has a sentence of its own, and so has 0x3, which is not treated as 0x1 and 0x2
    // together. The wording is compared character by character, odd punctuation included.
    const std::pair<int32_t, const char*> table[] = {
        {0x0, "The printer has no problems."},
        {0x1, "The printer is paused."},
        {0x2, "The print job is pending deletion."},
        {0x3, "The printer has an error."},
        {0x4, "The printer has a paper jam."},
        {0x5, "The printer is out of paper."},
        {0x6, "The printer requires manually-fed sheets."},
        {0x7, "The printer has a paper problem."},
        {0x8, "The printer is off-line."},
        {0x100, "The printer is busy with I/O."},
        {0x200, "The printer is busy."},
        {0x400, "The printer is currently printing."},
        {0x800, "The printer's output bin is full."},
        {0x1000, "The printer is not available."},
        {0x2000, "The printer is waiting...."},
        {0x4000, "The printer is processing a job."},
        {0x8000, "The printer is initializing."},
        {0x10000, "The printer is warming up."},
        {0x20000, "The toner is low in the printer."},
        {0x40000, "Printer is out of toner."},
        {0x80000, "Error: Punt???."},
        {0x100000, "User intervention is required."},
        {0x200000, "The printer is out of memory."},
        {4194304, "The printer door is open'"},
        {0x800000, "The print server is unknown."},
        {0x1000000, "Printer is in power-save mode."},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(modMain::PrinterStatusText(code), QString::fromLatin1(text)) << code;
}

TEST(PrinterStatusText, CombinationsAndUnknownCodesGiveNoText) {
    // 0x401 is 0x400 with 0x1: each has a sentence alone, yet the sum gives none.
    const int32_t codes[] = {
        0x401,     0x4400,           0x9,       0x10, 0xFF, 0x300, 0x2000000, 0x1000001, -1,
        INT32_MIN, 0x400 | 0x400000, 0x7FFFFFFF};
    for (int32_t code : codes) EXPECT_EQ(modMain::PrinterStatusText(code), QString()) << code;
}

}  // namespace

#include <gtest/gtest.h>

#include "printers/JobEntry.h"

namespace {

TEST(PrintJobEntry, DescriptionThreeBlanksAndTheMarkedName) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"report", "12", "report   [-12-]"},
        {"", "7", "   [-7-]"},
        {"plan [-rev B", "30", "plan [-rev B   [-30-]"},
        {"Scan", "spool-a", "Scan   [-spool-a-]"},
    };
    for (const auto& [description, name, entry] : cases)
        EXPECT_EQ(printers::PrintJobEntry(QString::fromUtf8(description), QString::fromUtf8(name)),
                  QString::fromUtf8(entry));
}

TEST(PrintJobNameOf, TakesFromTheFirstMarkToTheEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"report   [-12-]", "12"},
        {"   [-7-]", "7"},
        {"Scan   [-spool-a-]", "spool-a"},
        // A description holding "[-" stays in the name, blanks and the second mark included.
        {"plan [-rev B   [-30-]", "rev B   [-30"},
        {"[- 12 -]", "12"},
        // Without both marks the entry is the name.
        {"  lonely  ", "lonely"},
        {"half [-12", "half [-12"},
        {"12-]", "12-]"},
        {"", ""},
        // Only blanks are trimmed: a tab stays part of the name.
        {"x   [-\t12-]", "\t12"},
    };
    for (const auto& [entry, name] : cases)
        EXPECT_EQ(printers::PrintJobNameOf(QString::fromUtf8(entry)), QString::fromUtf8(name))
            << entry;
}

}  // namespace

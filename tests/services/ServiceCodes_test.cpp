/*
 * Checks the four functions that turn a service's numeric codes into display text, each against a
 * table of numbers and expected texts. expectTable runs a function over its table, so a new code
 * needs only a new row. Beside the known codes, each table holds numbers outside the range,
 * because the functions answer those differently: some with a fixed text, others with the number
 * in it.
 */
#include <gtest/gtest.h>

#include "services/ServiceCodes.h"

namespace {

struct Code {
    int32_t value;
    const char* text;
};

// Takes the function itself as a pointer, so one loop serves all four. A wrong row does not stop
// the loop, and the failure prints its number.
void expectTable(QString (*table)(int32_t), std::initializer_list<Code> codes) {
    for (const Code& c : codes) EXPECT_EQ(table(c.value), QString::fromUtf8(c.text)) << c.value;
}

}  // namespace

// Zero is a known state with the text Unknown, while numbers outside 0 to 7 give Status Unknown.
// The two texts must stay distinct. INT32_MIN covers the far negative end.
TEST(ServiceCodes, States) {
    expectTable(services::StateText, {{0, "Unknown"},
                                      {1, "Stopped"},
                                      {2, "Start Pending..."},
                                      {3, "Stop Pending..."},
                                      {4, "Running"},
                                      {5, "Continue Pending..."},
                                      {6, "Pause Pending..."},
                                      {7, "Paused"},
                                      {8, "Status Unknown"},
                                      {-1, "Status Unknown"},
                                      {INT32_MIN, "Status Unknown"}});
}

// A number without a text is shown in decimal with its sign, so -3 gives Unknown -3 and the
// largest int32_t is printed in full.
TEST(ServiceCodes, StartTypesNameUnknownNumbers) {
    expectTable(services::StartTypeText, {{0, "Boot Start"},
                                          {1, "System Start"},
                                          {2, "Automatic"},
                                          {3, "Manual"},
                                          {4, "Disabled"},
                                          {5, "Unknown 5"},
                                          {7, "Unknown 7"},
                                          {-3, "Unknown -3"},
                                          {2147483647, "Unknown 2147483647"}});
}

// The value is matched as a whole and not bit by bit. 0x3 holds the bits of both 0x1 and 0x2 but
// gives Unknown 3. Likewise 0x130 is 256 + 32 + 16, and although 0x30, 0x110 and 0x120 have texts
// of their own, it gives Unknown 304, in decimal.
TEST(ServiceCodes, ServiceTypesAreComparedWhole) {
    expectTable(services::ServiceTypeText, {{0x1, "Kernel Driver"},
                                            {0x2, "File System Driver"},
                                            {0x3, "Unknown 3"},
                                            {0x4, "Adapter"},
                                            {0x8, "Recognizer Driver"},
                                            {0x10, "Win32 Process"},
                                            {0x20, "Win32 Share Process"},
                                            {0x30, "Win32"},
                                            {0x100, "Interactive Process"},
                                            {0x110, "Interactive Process: Own Process"},
                                            {0x120, "Interactive Process: Shared"},
                                            {0x130, "Unknown 304"},
                                            {0, "Unknown 0"},
                                            {-16, "Unknown -16"}});
}

// Unlike start and service types, an unlisted number is not repeated in the text: 4 and -1 both
// give plain Unknown.
TEST(ServiceCodes, ErrorControl) {
    expectTable(services::ErrorControlText, {{0, "Service ignores error"},
                                             {1, "No Error"},
                                             {2, "Severe error"},
                                             {3, "Critical error"},
                                             {4, "Unknown"},
                                             {-1, "Unknown"}});
}

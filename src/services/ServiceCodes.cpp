/*
 * Turns numeric service codes into display text. Each of the four functions keeps a static table
 * of number and text pairs and searches it through lookUp, which reports a missing number as
 * nullptr. The functions differ in what they do then: some give a fixed text, others put the
 * number into the text.
 */
#include "services/ServiceCodes.h"

#include <utility>

namespace services {

namespace {

using Row = std::pair<int32_t, const char*>;

// N is deduced from the array, so a row can be added to a table without a count to maintain. The
// first matching row wins.
template <std::size_t N>
const char* lookUp(const Row (&table)[N], int32_t value) {
    for (const Row& row : table)
        if (row.first == value) return row.second;
    return nullptr;
}

QString unknownNumber(int32_t value) {
    return QStringLiteral("Unknown ") + QString::number(value);
}

}  // namespace

// State 0 is a listed value and gives "Unknown", whereas an unlisted one such as 9 gives "Status
// Unknown".
QString StateText(int32_t xi_lngState) {
    static const Row table[] = {{0, "Unknown"},          {1, "Stopped"}, {2, "Start Pending..."},
                                {3, "Stop Pending..."},  {4, "Running"}, {5, "Continue Pending..."},
                                {6, "Pause Pending..."}, {7, "Paused"}};
    const char* text = lookUp(table, xi_lngState);
    return text ? QString::fromLatin1(text) : QStringLiteral("Status Unknown");
}

QString StartTypeText(int32_t xi_lngStartType) {
    static const Row table[] = {
        {0, "Boot Start"}, {1, "System Start"}, {2, "Automatic"}, {3, "Manual"}, {4, "Disabled"}};
    const char* text = lookUp(table, xi_lngStartType);
    return text ? QString::fromLatin1(text) : unknownNumber(xi_lngStartType);
}

// No bits are taken apart: 0x30 has its own row, but 0x11 matches none and gives "Unknown 17", the
// number in decimal.
QString ServiceTypeText(int32_t xi_lngServiceType) {
    static const Row table[] = {{0x1, "Kernel Driver"},
                                {0x2, "File System Driver"},
                                {0x4, "Adapter"},
                                {0x8, "Recognizer Driver"},
                                {0x10, "Win32 Process"},
                                {0x20, "Win32 Share Process"},
                                {0x30, "Win32"},
                                {0x100, "Interactive Process"},
                                {0x110, "Interactive Process: Own Process"},
                                {0x120, "Interactive Process: Shared"}};
    const char* text = lookUp(table, xi_lngServiceType);
    return text ? QString::fromLatin1(text) : unknownNumber(xi_lngServiceType);
}

// The fallback here leaves the number out.
QString ErrorControlText(int32_t xi_lngErrorControl) {
    static const Row table[] = {
        {0, "Service ignores error"}, {1, "No Error"}, {2, "Severe error"}, {3, "Critical error"}};
    const char* text = lookUp(table, xi_lngErrorControl);
    return text ? QString::fromLatin1(text) : QStringLiteral("Unknown");
}

}  // namespace services

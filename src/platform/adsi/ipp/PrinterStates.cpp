#include "platform/adsi/ipp/PrinterStates.h"

#include <utility>

namespace platform::ipp {

namespace {

constexpr int kIdle = 3;
constexpr int kProcessing = 4;

constexpr int32_t kPaused = 0x1;
constexpr int32_t kError = 0x3;
constexpr int32_t kPrinting = 0x400;

// In order of weight: the first reason of a printer found here gives its code.
constexpr std::pair<const char*, int32_t> kReasons[] = {
    {"paused", kPaused},
    {"moving-to-paused", kPaused},
    {"media-jam", 0x4},
    {"media-empty", 0x5},
    {"media-needed", 0x5},
    {"input-tray-missing", 0x7},
    {"offline", 0x8},
    {"shutdown", 0x1000},
    {"door-open", 0x400000},
    {"cover-open", 0x400000},
    {"output-area-full", 0x800},
    {"toner-empty", 0x40000},
    {"marker-supply-empty", 0x40000},
    {"toner-low", 0x20000},
    {"marker-supply-low", 0x20000},
    {"connecting-to-device", 0x2000},
    {"timed-out", 0x2000},
    {"spool-area-full", 0x200000},
    {"other", kError},
};

// "media-empty-error", "-warning" and "-report" (how sure the printer is) are "media-empty".
QString keyword(const QString& reason) {
    for (const char* suffix : {"-error", "-warning", "-report"}) {
        if (reason.endsWith(QLatin1String(suffix)))
            return reason.left(reason.size() - qsizetype(qstrlen(suffix)));
    }
    return reason;
}

}  // namespace

int32_t printerStatus(int state, const QStringList& reasons) {
    for (const auto& [name, code] : kReasons) {
        for (const QString& r : reasons) {
            if (keyword(r) == QLatin1String(name)) return code;
        }
    }
    if (state == kIdle) return 0;
    if (state == kProcessing) return kPrinting;
    // Stopped for no reason the table knows.
    return kError;
}

int32_t jobStatus(int state) {
    switch (state) {
        case 4:  // pending-held
        case 6:  // processing-stopped
            return 0x1;
        case 5:
            return 0x10;  // printing
        case 7:
            return 0x100;  // deleted
        case 8:
            return 0x2;  // error
        case 9:
            return 0x80;  // printed
        default:
            return 0;  // pending: waiting its turn
    }
}

}  // namespace platform::ipp

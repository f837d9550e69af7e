/*
 * Builds the display texts for sessions and open resources out of plain values, without any
 * directory access, SessionEntry taking its time text from FormatConnectTime.
 */
#include "computer_info/SessionEntries.h"

#include "core/Blanks.h"

namespace computer_info {

QString FormatConnectTime(int32_t xi_lngSeconds) {
    if (xi_lngSeconds <= 0) return QStringLiteral("O hours, 0 minutes, 0 seconds");
    // 90061 seconds give 25 hours and a rest of 61, hence 1 minute and 1 second.
    const int32_t hours = xi_lngSeconds / 3600;
    const int32_t rest = xi_lngSeconds % 3600;
    const int32_t minutes = rest / 60;
    const int32_t seconds = rest % 60;
    return QStringLiteral("%1 hours, %2 minutes, %3 seconds").arg(hours).arg(minutes).arg(seconds);
}

QString SessionEntry(const QString& xi_strName, int32_t xi_lngConnectSeconds) {
    return xi_strName + QStringLiteral(" [Connect Time: ") +
           FormatConnectTime(xi_lngConnectSeconds) + QStringLiteral("]");
}

QString ResourceEntry(const QString& xi_strName, const QString& xi_strPath,
                      const QString& xi_strUser, int32_t xi_lngLockCount) {
    // Trimming serves the test only: a name with blanks around it is listed as it came.
    const QString user =
        core::trimBlanks(xi_strUser).isEmpty() ? QStringLiteral("None") : xi_strUser;
    // The closing and opening pieces each bring a blank, so two stand between one bracket and the
    // next.
    return xi_strName + QStringLiteral(" [Path: ") + xi_strPath + QStringLiteral("] ") +
           QStringLiteral(" [User: ") + user + QStringLiteral("] ") +
           QStringLiteral(" [Lock Count: ") + QString::number(xi_lngLockCount) +
           QStringLiteral("]");
}

}  // namespace computer_info

/*
 * Builds and takes apart the text of a print-job list entry; both directions share the two markers
 * below, so writing and reading stay in step.
 */
#include "printers/JobEntry.h"

#include "core/Blanks.h"

namespace printers {

namespace {
const QString kOpen = QStringLiteral("[-");
const QString kClose = QStringLiteral("-]");
}  // namespace

QString PrintJobEntry(const QString& description, const QString& name) {
    return description + QStringLiteral("   ") + kOpen + name + kClose;
}

QString PrintJobNameOf(const QString& entry) {
    const QString text = core::trimBlanks(entry);
    const qsizetype open = text.indexOf(kOpen, 0, Qt::CaseInsensitive);
    const qsizetype close = text.lastIndexOf(kClose, -1, Qt::CaseInsensitive);
    if (open < 0 || close < 0) return text;
    QString name = text.mid(open + kOpen.size());
    // The last two characters go whatever they are: "Memo   [-7-]" leaves "7-]" here, then "7".
    name.chop(kClose.size());
    return core::trimBlanks(name);
}

}  // namespace printers

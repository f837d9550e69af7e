/*
 * Takes a management moniker apart into server, namespace and impersonation level. The prefix is
 * checked first, then an optional block of settings in braces is read, and what remains is the
 * path. Each part that does not fit ends the parse with the same syntax error, so a caller gets
 * either a complete result or an exception.
 */
#include "platform/wmi/Moniker.h"

#include <QStringList>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::wmi {

using directory::DirError;
namespace err = directory::err;

namespace {

const QString kPrefix = QStringLiteral("winmgmts:");

[[noreturn]] void badSyntax() {
    throw DirError(err::MK_E_SYNTAX);
}

int32_t impersonationLevel(const QString& name) {
    static const char* const levels[] = {"anonymous", "identify", "impersonate", "delegate"};
    for (int32_t i = 0; i < 4; ++i) {
        // The level is the position in the list plus one: "impersonate" at index 2 gives 3.
        if (name.compare(QLatin1String(levels[i]), Qt::CaseInsensitive) == 0) return i + 1;
    }
    badSyntax();
}

// "{impersonationLevel=impersonate,authenticationLevel=pkt}": only the impersonation level
// changes what a connection does; an authentication level is taken and kept by the system.
void readSettings(const QString& settings, Moniker& moniker) {
    // Splitting an empty text still gives one empty setting, so "{}" and a trailing comma are
    // syntax errors.
    for (const QString& setting : settings.split(u',')) {
        const QString key = setting.section(u'=', 0, 0).trimmed();
        const QString value = setting.section(u'=', 1).trimmed();
        if (key.compare(QLatin1String("impersonationLevel"), Qt::CaseInsensitive) == 0)
            moniker.impersonationLevel = impersonationLevel(value);
        else if (key.compare(QLatin1String("authenticationLevel"), Qt::CaseInsensitive) != 0)
            badSyntax();
    }
}

void readPath(QString path, Moniker& moniker) {
    path.replace(u'/', u'\\');
    if (path.startsWith(QLatin1String("\\\\"))) {
        // For "\\ws1\root\cimv2" the next backslash is at 5, so the server is the three characters
        // from 2, "ws1", and the path goes on as "root\cimv2". With no further backslash, the rest
        // is the server and the namespace stays empty.
        const qsizetype end = path.indexOf(u'\\', 2);
        moniker.server = path.mid(2, end < 0 ? -1 : end - 2);
        path = end < 0 ? QString() : path.mid(end + 1);
        if (moniker.server.isEmpty()) badSyntax();
    }
    // An object path ("root\cimv2:Win32_Process") names an object, not a namespace.
    if (path.contains(u':')) badSyntax();
    moniker.nameSpace = path;
}

}  // namespace

Moniker parseMoniker(const QString& text) {
    if (!text.startsWith(kPrefix, Qt::CaseInsensitive)) badSyntax();
    QString rest = text.mid(kPrefix.size()).trimmed();
    Moniker moniker;
    if (rest.startsWith(u'{')) {
        const qsizetype close = rest.indexOf(u'}');
        if (close < 0) badSyntax();
        readSettings(rest.mid(1, close - 1), moniker);
        rest = rest.mid(close + 1);
        // The "!" separates settings from the path and may be left out; without settings before
        // it, it is an error.
        if (rest.startsWith(u'!')) rest = rest.mid(1);
    } else if (rest.startsWith(u'!')) {
        badSyntax();
    }
    readPath(rest, moniker);
    return moniker;
}

}  // namespace platform::wmi

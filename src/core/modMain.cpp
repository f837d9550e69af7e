/*
 * Runs the start-up checks in order and fills the globals that the rest of the program reads. Main
 * classifies the system, sets the flags, reads the computer name and checks the ADSI version; a
 * failed check shows a message and ends start-up before the window is shown. The main window is
 * reached only through the steps registered with SetMainWindow, so these must be registered before
 * Main runs.
 */
#include "core/modMain.h"

#include "core/MainWindowLink.h"
#include "directory/SystemServices.h"
#include "directory/Tolerant.h"
#include "ui/Services.h"

namespace modMain {

// Null until Main runs; after a refusal it still holds the refused classification.
std::unique_ptr<cGetVersion> g_objOSVersion;
bool g_blnIsWin98 = false;
bool g_blnIsWin2000 = false;
QString g_strLocalComputer;

namespace {

// A local static is built on first use, so registering a window does not depend on the order in
// which globals are initialised.
MainWindowLink& mainWindow() {
    static MainWindowLink link;
    return link;
}

// Sets the flags from the classifier's type; false when the type is no accepted family.
bool SetFlagsFor(int32_t type) {
    // NT 4 is the family with both flags false. An unknown type leaves the flags untouched.
    switch (type) {
        case osNT4:
            g_blnIsWin98 = false;
            g_blnIsWin2000 = false;
            return true;
        case osWin2000:
            g_blnIsWin98 = false;
            g_blnIsWin2000 = true;
            return true;
        case osWin98:
            g_blnIsWin98 = true;
            g_blnIsWin2000 = false;
            return true;
        default:
            return false;
    }
}

QString ReadComputerName() {
    char buffer[256] = {};
    // Goes in as the buffer's capacity and is then used as the name's length. A length above 256
    // is rejected, since converting it would read past the buffer.
    uint32_t length = sizeof buffer;
    if (!directory::systemServices().computerName(buffer, length) || length > sizeof buffer)
        return {};
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length));
}

}  // namespace

void SetMainWindow(MainWindowLink link) {
    mainWindow() = std::move(link);
}

void Main() {
    g_objOSVersion = std::make_unique<cGetVersion>();
    if (!g_objOSVersion->IsValidOS() || !SetFlagsFor(g_objOSVersion->TypeValidOS())) {
        ui::msgBox(QStringLiteral("Invalid OS running: ") + g_objOSVersion->OS_TypeError());
        return;
    }
    const QString osText = g_objOSVersion->OS_VersionText();

    // A name that cannot be read is not reported: the name stays empty.
    g_strLocalComputer = ReadComputerName();

    // Comes after the environment is recorded and before the window is shown. On success it has
    // already sent the ADSI version, so the window receives that before the system text.
    if (!CheckAdsiVersion()) return;

    if (mainWindow().SetOS_Text) mainWindow().SetOS_Text(osText);
    if (mainWindow().Show) mainWindow().Show();
}

bool CheckAdsiVersion() {
    std::unique_ptr<directory::DirectoryVersionComponent> component;
    // A DirError and a null component are treated alike: both lead to the message about
    // registering the DLL.
    try {
        component = directory::systemServices().createDirectoryVersion();
    } catch (const directory::DirError&) {
        component.reset();
    }
    if (!component) {
        ui::msgBox(QStringLiteral(
            "You must register the DLL, 'ADsVersion.dll', in order to use this program."));
        return false;
    }

    // A number that cannot be read counts as 0.
    const int32_t major = directory::readOr([&] { return component->MajorVersion(); }, 0);
    const int32_t minor = directory::readOr([&] { return component->MinorVersion(); }, 0);
    const QString version = QString::number(major) + u'.' + QString::number(minor);

    const QString runningVersion =
        QStringLiteral("use this program. You are currently running version ") + version;
    if (major < 2) {
        ui::msgBox(QStringLiteral("You must install ADSI version 2.5 or greater in order to  ") +
                   runningVersion);
        return false;
    }
    // The minor number counts only for major version 2: 2.4 is refused, while 2.5 and 3.0 pass. If
    // neither number can be read, the version is 0.0 and the test above refuses it.
    if (major == 2 && minor < 5) {
        ui::msgBox(QStringLiteral("You must install ADSI version 2.5 or greater in order to ") +
                   runningVersion);
        return false;
    }
    if (mainWindow().SetAdsiVer) mainWindow().SetAdsiVer(version);
    return true;
}

bool IsWin98() {
    return g_blnIsWin98;
}

bool IsWin2000() {
    return g_blnIsWin2000;
}

// Leaves g_objOSVersion alone, so that pointer stays null unless Main has run.
void SetEnvironment(bool isWin98, bool isWin2000, const QString& localComputer) {
    g_blnIsWin98 = isWin98;
    g_blnIsWin2000 = isWin2000;
    g_strLocalComputer = localComputer;
}

}  // namespace modMain

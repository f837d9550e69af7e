/*
 * Implements the system services on Linux: the version record comes from an environment setting,
 * the computer name from the host name, and controller names from the directory lookup. Error
 * texts and the directory version are handed out as separate component objects. Callers pass
 * C-style buffers and records, so the methods check sizes and null pointers before writing.
 * installSystemServices registers one shared instance.
 */
#include "platform/win32/LinuxSystemServices.h"

#include <QSysInfo>
#include <cstdio>
#include <cstring>

#include "platform/DataFolder.h"
#include "platform/win32/DirectoryVersion.h"
#include "platform/win32/DomainControllerLookup.h"
#include "platform/win32/ErrorTexts.h"
#include "platform/win32/OsProfiles.h"

namespace platform::win32 {

namespace {

QString osSetting() {
    const QString setting = qEnvironmentVariable("DIRWARDEN_OS").trimmed();
    return setting.isEmpty() ? QLatin1String(kDefaultOsProfile) : setting;
}

void reportUnknownProfile(const QString& setting) {
    // Both values go into a single arg() call, so a "%2" typed in the setting is printed as it
    // stands and not replaced.
    const QByteArray line = QStringLiteral(
                                "dirwarden: DIRWARDEN_OS=\"%1\" is neither a known profile (%2) "
                                "nor five values \"platform,major,minor,build,service pack\"; "
                                "the version record stays empty\n")
                                .arg(setting, osProfileNames().join(QLatin1String(", ")))
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

}  // namespace

QString computerNameOfHost(const QString& hostName) {
    // A computer name has no domain part; the network knows this machine without it too.
    return hostName.section(QLatin1Char('.'), 0, 0);
}

bool LinuxSystemServices::requestVersion(directory::OsVersionRecord& record) {
    // The caller must fill in recordSize beforehand; a different size means another record layout,
    // and nothing is written.
    if (record.recordSize != sizeof(directory::OsVersionRecord)) return false;
    const QString setting = osSetting();
    const auto profile = osProfile(setting);
    if (!profile) {
        reportUnknownProfile(setting);
        return false;
    }
    // Assigning the profile overwrites the whole record, so the caller's size is saved and put
    // back.
    const uint32_t size = record.recordSize;
    record = *profile;
    record.recordSize = size;
    return true;
}

bool LinuxSystemServices::computerName(char* buffer, uint32_t& length) {
    const QByteArray name = computerNameOfHost(QSysInfo::machineHostName()).toLocal8Bit();
    // The name and its terminating NUL must fit.
    if (name.isEmpty() || buffer == nullptr || static_cast<uint32_t>(name.size()) >= length)
        return false;
    // The extra byte copies the NUL that QByteArray keeps after its data.
    std::memcpy(buffer, name.constData(), static_cast<size_t>(name.size()) + 1);
    // The length returned leaves out the NUL: "pc7" needs a buffer of at least 4 and reports 3.
    length = static_cast<uint32_t>(name.size());
    return true;
}

uint32_t LinuxSystemServices::domainControllerName(const char16_t* /*server*/,
                                                   const char16_t* domain, char16_t** name) {
    if (name == nullptr) return 87;  // a parameter is not valid
    *name = nullptr;
    // A null domain becomes an empty name, for which the lookup finds nothing.
    const QString controller =
        primaryDomainControllerOf(domain ? QString::fromUtf16(domain) : QString());
    if (controller.isEmpty()) return kDcNotFound;
    // The system answers in UNC form, with two leading backslashes.
    const QString unc = QStringLiteral("\\\\") + controller;
    // The caller owns this buffer and must return it through freeBuffer, whose delete[] matches
    // this new[]. "DC1" becomes five characters with the backslashes, so six are allocated.
    auto* buffer = new char16_t[static_cast<size_t>(unc.size()) + 1];
    std::memcpy(buffer, unc.utf16(), static_cast<size_t>(unc.size()) * sizeof(char16_t));
    buffer[unc.size()] = u'\0';
    *name = buffer;
    return 0;
}

void LinuxSystemServices::freeBuffer(char16_t* buffer) {
    delete[] buffer;
}

std::unique_ptr<directory::ErrorTextComponent> LinuxSystemServices::createErrorText() {
    return std::make_unique<ErrorTexts>();
}

std::unique_ptr<directory::DirectoryVersionComponent>
LinuxSystemServices::createDirectoryVersion() {
    // Throws a DirError when the environment setting is "absent".
    return DirectoryVersion::create(DirectoryVersion::settingFromEnvironment());
}

QString LinuxSystemServices::programFolder() {
    return dataFolder();
}

void installSystemServices() {
    directory::installSystemServices(std::make_shared<LinuxSystemServices>());
}

}  // namespace platform::win32

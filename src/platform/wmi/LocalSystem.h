#pragma once
// The management data of this machine, read live from the running Linux system: the two
// classes the program asks for, with the property names and units the real classes use.
// docs/local-management-data.md names the source of every property.
#include <QList>
#include <QString>

#include "platform/adsi/embedded/Management.h"

namespace platform::wmi {

using Instance = embedded::ManagementInstance;

// The system files the properties come from; tests point them at files of their own.
struct LinuxSources {
    QString osRelease = QStringLiteral("/etc/os-release");
    QString osReleaseFallback = QStringLiteral("/usr/lib/os-release");
    QString meminfo = QStringLiteral("/proc/meminfo");
    QString machineInfo = QStringLiteral("/etc/machine-info");
    QString productName = QStringLiteral("/sys/class/dmi/id/product_name");
};

// The instances of "Win32_OperatingSystem" or "Win32_ComputerSystem" (any case), one each.
// Throws DirError WBEM_E_INVALID_CLASS for any other class. A source that cannot be read
// gives a fallback or a null value, never a failure.
QList<Instance> localInstances(const QString& className,
                               const LinuxSources& sources = LinuxSources());

}  // namespace platform::wmi

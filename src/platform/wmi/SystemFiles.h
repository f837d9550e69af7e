#pragma once
// Readers for the small text files Linux describes itself in.
#include <QHash>
#include <QString>
#include <optional>

namespace platform::wmi {

// The KEY=value lines of an os-release or machine-info file, quotes and escapes removed;
// empty when the file cannot be read.
QHash<QString, QString> readAssignments(const QString& path);

// The fields of /proc/meminfo in kilobytes ("MemAvailable" -> 1234); empty when unreadable.
QHash<QString, qint64> readMeminfo(const QString& path);

// The first line of a file, trimmed; nothing when it cannot be read or is empty.
std::optional<QString> firstLine(const QString& path);

}  // namespace platform::wmi

#pragma once
// Reading a file of outside input with a bound on its size, so that a device without an end
// (/dev/zero, a pipe that never closes) or a file far larger than any real one is refused
// before it fills the memory.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace platform {

// The bound as the refusal names it: "64 KiB", "512 MiB".
QString sizeText(qint64 bytes);

// The whole of an open file when it holds at most limit bytes; nothing when it holds more,
// without reading more than limit + 1 bytes of it.
std::optional<QByteArray> readAtMost(QFile& file, qint64 limit);

}  // namespace platform

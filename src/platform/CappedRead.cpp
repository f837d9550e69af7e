#include "platform/CappedRead.h"

namespace platform {

QString sizeText(qint64 bytes) {
    if (bytes % (qint64(1) << 20) == 0) return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes % (qint64(1) << 10) == 0) return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<QByteArray> readAtMost(QFile& file, qint64 limit) {
    // A regular file says its size, so an oversized one is refused unread.
    if (!file.isSequential() && file.size() > limit) return std::nullopt;
    QByteArray data;
    constexpr qint64 kChunk = qint64(1) << 16;
    for (;;) {
        const qint64 room = limit + 1 - data.size();
        const QByteArray chunk = file.read(std::min(kChunk, room));
        if (chunk.isEmpty()) break;
        data += chunk;
        if (data.size() > limit) return std::nullopt;
    }
    return data;
}

}  // namespace platform

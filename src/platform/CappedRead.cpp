#include "platform/CappedRead.h"

#include <algorithm>
#include <vector>

namespace platform {

QString sizeText(qint64 bytes) {
    if (bytes % (qint64(1) << 20) == 0) return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes % (qint64(1) << 10) == 0) return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<QByteArray> readAtMost(QFile& file, qint64 limit) {
    // A regular file says its size, so an oversized one is refused unread.
    if (!file.isSequential() && file.size() > limit) return std::nullopt;
    // Read in pieces and joined once: a growing buffer would hold its old and its new copy at
    // each step, half as much again as what was read.
    constexpr qint64 kPiece = qint64(1) << 20;
    std::vector<QByteArray> pieces;
    qint64 total = 0;
    for (;;) {
        QByteArray piece = file.read(std::min(kPiece, limit + 1 - total));
        if (piece.isEmpty()) break;
        total += piece.size();
        if (total > limit) return std::nullopt;
        pieces.push_back(std::move(piece));
    }
    if (pieces.size() == 1) return std::move(pieces.front());
    QByteArray whole;
    whole.reserve(total);
    for (QByteArray& piece : pieces) {
        whole += piece;
        piece = QByteArray();
    }
    return whole;
}

}  // namespace platform

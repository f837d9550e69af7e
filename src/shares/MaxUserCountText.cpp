/*
 * Writes a maximum as text and reads it back. The text made for -1 is the very one the reader
 * compares with, so an unchanged value survives the trip.
 */
#include "shares/MaxUserCountText.h"

#include "core/Blanks.h"
#include "directory/DirError.h"
#include "directory/Variant.h"

namespace shares {

namespace {
const QString kUnlimited = QStringLiteral("Unlimited (-1)");
}

QString MaxUserCountText(int32_t xi_lngMaxUserCount) {
    return xi_lngMaxUserCount == -1 ? kUnlimited : QString::number(xi_lngMaxUserCount);
}

std::optional<int32_t> MaxUserCountFromText(const QString& xi_strText) {
    const QString text = core::trimBlanks(xi_strText);
    if (text.compare(kUnlimited, Qt::CaseInsensitive) == 0) return -1;
    try {
        return directory::Variant(text).toInt32();
    } catch (const directory::DirError&) {
        // A failed conversion becomes an empty result, so callers need no try block.
        return std::nullopt;
    }
}

}  // namespace shares

#pragma once
// How the Shares window writes and reads a share's maximum user count, where -1 means no
// limit and is shown as "Unlimited (-1)".
#include <QString>
#include <cstdint>
#include <optional>

namespace shares {

QString MaxUserCountText(int32_t xi_lngMaxUserCount);
// "Unlimited (-1)" in any letter case, blanks around it allowed, gives -1; a number gives
// that number; anything else gives nullopt.
std::optional<int32_t> MaxUserCountFromText(const QString& xi_strText);

}  // namespace shares

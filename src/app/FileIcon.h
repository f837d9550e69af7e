#pragma once
// An icon of an image file, such as the program's, which the windows show where the desktop
// asks for one.
#include <QIcon>

namespace app {

// The icon of the image file at path, read only when its pixels or sizes are first asked for:
// decoding a large image costs a start over a millisecond before any window shows, and a
// desktop that finds the program's icon through its desktop entry never asks.
QIcon fileIcon(const QString& path);

}  // namespace app

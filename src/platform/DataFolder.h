#pragma once
// Where the program's own files lie (the demo network, the notes, the icons): share/dirwarden
// beside the bin/ folder of the running program, so that an installed or copied program finds
// them without the sources. The build tree lays its files out the same way.
#include <QString>

namespace platform {

// The data folder of the running program, without a trailing separator.
QString dataFolder();

}  // namespace platform

#pragma once
// Runs a step that may fail as the directory fails, and tells which failure it was.
#include <cstdint>
#include <functional>

#include "directory/DirError.h"

namespace testsupport {

// The number of the DirError the step throws; 0 when it runs through.
inline int32_t errorNumber(const std::function<void()>& step) {
    try {
        step();
    } catch (const directory::DirError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testsupport

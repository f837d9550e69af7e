#pragma once
// Runs directory steps one after the other, keeps going after a failure and keeps the last
// one: the failure-tolerant run of a changing operation, and the "errors tolerated" reads.
#include <optional>
#include <utility>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

class Tolerant {
  public:
    // Runs step; true when it succeeded. A DirError is caught and kept as the last failure.
    template <typename Step>
    bool run(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const DirError& e) {
            // A step that failed only because an earlier one left it no object says nothing
            // new: the earlier failure stays the one reported.
            if (!(m_last && e.number() == err::E_ADS_OBJECT_UNBOUND)) m_last = e;
            return false;
        }
    }

    bool failed() const { return m_last.has_value(); }
    const std::optional<DirError>& lastError() const { return m_last; }
    void reset() { m_last.reset(); }

  private:
    std::optional<DirError> m_last;
};

// Reads a value, giving fallback when the read fails.
template <typename Read, typename T>
auto readOr(Read&& read, T fallback) -> decltype(read()) {
    try {
        return std::forward<Read>(read)();
    } catch (const DirError&) {
        return fallback;
    }
}

}  // namespace directory

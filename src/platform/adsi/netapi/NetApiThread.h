#pragma once
// libnetapi's calls on a thread of their own, each waited for at most the domain's time-out.
// The library has no time-out of its own below about 20 seconds (a server that accepts the
// connection and never answers holds a call that long) and one context for the process, so
// its calls run one after the other on this thread, and a caller that has waited its time
// goes on with an error while the call runs to its own end.
#include <QString>
#include <cstdint>
#include <functional>

struct libnetapi_ctx;

namespace platform::netapi {

struct CallResult {
    uint32_t status = 0;
    QString text;  // the library's words for a status other than 0
};

// Runs call on the library's thread with the library's context and returns its status.
// Throws DirError(E_BAD_NETPATH) naming server when the call has not returned within
// timeoutSeconds. The call must own what it touches (capture by value or shared_ptr): after
// a time-out it runs on, and what it produces is dropped.
CallResult runBounded(const QString& server, int timeoutSeconds,
                      std::function<uint32_t(libnetapi_ctx*)> call);

}  // namespace platform::netapi

#pragma once
// libnetapi's calls on a thread of their own, each waited for at most the domain's time-out.
// The library has no time-out of its own below about 20 seconds (a server that accepts the
// connection and never answers holds a call that long) and one context for the process, so
// its calls run one after the other on this thread, and a caller that has waited its time
// goes on with an error while the call runs to its own end.
#include <QString>
#include <cstdint>
#include <functional>
#include <future>

struct libnetapi_ctx;

namespace platform::netapi {

// ERROR_MORE_DATA: the call answered one block and the rest follows on the next call.
constexpr uint32_t kMoreData = 234;

struct CallResult {
    uint32_t status = 0;
    QString text;  // the library's words for a status other than 0
};

// Queues call for the library's thread, which runs it with the library's context. The call
// must own what it touches (capture by value or shared_ptr): after a time-out it runs on, and
// what it produces is dropped.
std::future<CallResult> post(std::function<uint32_t(libnetapi_ctx*)> call);
// The posted call's status; throws DirError(E_BAD_NETPATH) naming server when it has not
// returned within timeoutSeconds of this wait.
CallResult waitFor(std::future<CallResult>& call, const QString& server, int timeoutSeconds);
// Starts the library's thread and the library (which sends nothing), once, and loads what the
// library's first call would, so that the first call finds them ready: meanwhile the caller
// checks the controller.
void startLibrary();
// Waits, at most that long, until the calls posted so far have ended (a call to a server
// that never answered holds the thread until the library gives up).
void drain(int seconds);

}  // namespace platform::netapi

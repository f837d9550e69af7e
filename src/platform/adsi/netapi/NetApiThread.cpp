#include "platform/adsi/netapi/NetApiThread.h"

// libnetapi's header uses the C fixed-width and boolean types without including them.
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::netapi {

using directory::DirError;
namespace err = directory::err;

namespace {

struct Task {
    std::function<uint32_t(libnetapi_ctx*)> call;
    std::promise<CallResult> done;
};

// The statuses of a connection that is gone: found closed when a call was sent on it, or lost
// while the call waited for its answer.
bool foundDead(uint32_t status) {
    switch (status) {
        case 59:    // ERROR_UNEXP_NET_ERR
        case 64:    // ERROR_NETNAME_DELETED
        case 240:   // ERROR_VC_DISCONNECTED
        case 1236:  // ERROR_CONNECTION_ABORTED
            return true;
        default:
            return false;
    }
}

bool lostConnection(uint32_t status) {
    switch (status) {
        case 121:   // ERROR_SEM_TIMEOUT
        case 1460:  // ERROR_TIMEOUT
        case 1722:  // RPC_S_SERVER_UNAVAILABLE
        case 1726:  // RPC_S_CALL_FAILED
            return true;
        default:
            return foundDead(status);
    }
}

class NetApiThread {
  public:
    NetApiThread() : m_thread([this] { run(); }) {}
    // Never destroyed: a call that outlived its caller may still run when the program ends.
    ~NetApiThread() = delete;

    std::future<CallResult> post(std::function<uint32_t(libnetapi_ctx*)> call) {
        auto task = std::make_shared<Task>();
        task->call = std::move(call);
        std::future<CallResult> result = task->done.get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        return result;
    }

  private:
    void run() {
        libnetapi_ctx* ctx = nullptr;
        for (;;) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            if (!ctx && (libnetapi_init(&ctx) != 0 || !ctx)) {
                ctx = nullptr;
                task->done.set_exception(std::make_exception_ptr(DirError(
                    err::E_FAIL, QStringLiteral("The Samba network library cannot start."))));
                continue;
            }
            CallResult r;
            try {
                r.status = task->call(ctx);
                if (lostConnection(r.status)) {
                    renew(ctx);
                    // The request never reached a server that has restarted since: made once
                    // more, it reaches the one that runs now.
                    if (ctx && foundDead(r.status)) r.status = task->call(ctx);
                }
            } catch (...) {
                task->done.set_exception(std::current_exception());
                continue;
            }
            if (r.status != 0 && r.status != kMoreData) {
                const char* text =
                    ctx ? libnetapi_get_error_string(ctx, static_cast<NET_API_STATUS>(r.status))
                        : nullptr;
                r.text = text ? QString::fromUtf8(text) : QString();
            }
            task->done.set_value(std::move(r));
        }
    }

    // The library keeps its connection to each server for the life of its context and never
    // makes it again, so a server that went away would fail every later call: a fresh context
    // connects anew.
    static void renew(libnetapi_ctx*& ctx) {
        libnetapi_free(ctx);
        ctx = nullptr;
        if (libnetapi_init(&ctx) != 0) ctx = nullptr;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Task>> m_tasks;
    std::thread m_thread;
};

NetApiThread& thread() {
    static NetApiThread* t = new NetApiThread;
    return *t;
}

}  // namespace

std::future<CallResult> post(std::function<uint32_t(libnetapi_ctx*)> call) {
    return thread().post(std::move(call));
}

CallResult waitFor(std::future<CallResult>& call, const QString& server, int timeoutSeconds) {
    if (call.wait_for(std::chrono::seconds(timeoutSeconds)) != std::future_status::ready)
        throw DirError(err::E_BAD_NETPATH,
                       QStringLiteral("The server %1 did not answer within %2 seconds; check that "
                                      "it is running and that the network reaches it.")
                           .arg(server)
                           .arg(timeoutSeconds));
    return call.get();
}

void startLibrary() {
    static std::once_flag started;
    std::call_once(started, [] { post([](libnetapi_ctx*) { return uint32_t(0); }); });
}

void drain(int seconds) {
    std::future<CallResult> done = post([](libnetapi_ctx*) { return uint32_t(0); });
    done.wait_for(std::chrono::seconds(seconds));
}

}  // namespace platform::netapi

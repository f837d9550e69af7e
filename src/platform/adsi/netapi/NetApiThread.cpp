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
        const bool started = libnetapi_init(&ctx) == 0 && ctx;
        for (;;) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            if (!started) {
                task->done.set_exception(std::make_exception_ptr(DirError(
                    err::E_FAIL, QStringLiteral("The Samba network library cannot start."))));
                continue;
            }
            CallResult r;
            try {
                r.status = task->call(ctx);
            } catch (...) {
                task->done.set_exception(std::current_exception());
                continue;
            }
            if (r.status != 0 && r.status != kMoreData) {
                const char* text =
                    libnetapi_get_error_string(ctx, static_cast<NET_API_STATUS>(r.status));
                r.text = text ? QString::fromUtf8(text) : QString();
            }
            task->done.set_value(std::move(r));
        }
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

void drain(int seconds) {
    std::future<CallResult> done = post([](libnetapi_ctx*) { return uint32_t(0); });
    done.wait_for(std::chrono::seconds(seconds));
}

}  // namespace platform::netapi

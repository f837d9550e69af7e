#include "platform/adsi/netapi/NetApiThread.h"

// libnetapi's header uses the C fixed-width and boolean types without including them.
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include <dirent.h>
#include <dlfcn.h>
#include <iconv.h>
#include <link.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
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
        // Taken before the task is queued, because from then on the worker may run it and the
        // local pointer has been moved away.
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
    // Declared last so that it is built last: run() uses the mutex, the condition and the queue at
    // once.
    std::thread m_thread;
};

// The directory of the loaded library whose file is named name ("" when none is).
std::string folderOf(const char* name) {
    struct Search {
        const char* name;
        std::string folder;
    } search{name, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* slash = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (!slash || std::strcmp(slash + 1, s->name) != 0) return 0;
            s->folder.assign(info->dlpi_name, size_t(slash + 1 - info->dlpi_name));
            return 1;
        },
        &search);
    return search.folder;
}

// What the library loads on its first call, between the server's first answer and the
// sign-in: its security mechanisms (the modules beside its own libraries) and the character
// set conversions of the protocol (UTF-16) and of its default DOS code page. Loaded ahead,
// while the caller waits on the directory, the first call finds them in place. The modules
// are only mapped here (the library registers them itself, as it finds them loaded), and the
// conversions stay open so that the C library keeps them.
void loadFirstCallModules() {
    const std::string libraries = folderOf("libgensec-samba4.so.0");
    const std::string modules = libraries + "gensec";
    if (DIR* dir = libraries.empty() ? nullptr : opendir(modules.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string file = entry->d_name;
            if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0)
                dlopen((modules + '/' + file).c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        closedir(dir);
    }
    static const iconv_t utf16 = iconv_open("UTF-16LE", "UTF-8");
    static const iconv_t dos = iconv_open("CP850", "UTF-8");
    (void)utf16;
    (void)dos;
}

// The worker starts with the first post(), and the static makes concurrent first calls share one
// instance.
NetApiThread& thread() {
    static NetApiThread* t = new NetApiThread;
    return *t;
}

}  // namespace

std::future<CallResult> post(std::function<uint32_t(libnetapi_ctx*)> call) {
    return thread().post(std::move(call));
}

// Time spent queued behind other tasks counts too: with a time-out of 5 seconds, a task behind one
// that takes 20 fails here although its own server may be quick. Dropping the future afterwards
// does not block, since it comes from a promise.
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
    std::call_once(started, [] {
        post([](libnetapi_ctx*) {
            loadFirstCallModules();
            return uint32_t(0);
        });
    });
}

void drain(int seconds) {
    std::future<CallResult> done = post([](libnetapi_ctx*) { return uint32_t(0); });
    done.wait_for(std::chrono::seconds(seconds));
}

}  // namespace platform::netapi

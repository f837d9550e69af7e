// The server's fastest listing in a fresh process: Samba's network library loaded, started
// and signed in, then every normal account's name read by NetUserEnum at level 0, as one
// answer. Prints the milliseconds from the start of main to the library loaded and to the
// last name read, and the count of names.
//   bench_fresh_netuserenum SERVER USER PASSWORD_FILE
#include <dlfcn.h>
#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

template <typename F>
F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (argc != 4) return 2;
    // Loaded here, not by the loader before main, so that the figure holds what the
    // program's module load holds.
    void* library = dlopen("libnetapi.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return 1;
    auto init = symbol<NET_API_STATUS (*)(libnetapi_ctx**)>(library, "libnetapi_init");
    auto setUser =
        symbol<NET_API_STATUS (*)(libnetapi_ctx*, const char*)>(library, "libnetapi_set_username");
    auto setPassword =
        symbol<NET_API_STATUS (*)(libnetapi_ctx*, const char*)>(library, "libnetapi_set_password");
    auto userEnum =
        symbol<NET_API_STATUS (*)(const char*, uint32_t, uint32_t, uint8_t**, uint32_t, uint32_t*,
                                  uint32_t*, uint32_t*)>(library, "NetUserEnum");
    auto freeBuffer = symbol<NET_API_STATUS (*)(void*)>(library, "NetApiBufferFree");
    if (!init || !setUser || !setPassword || !userEnum || !freeBuffer) return 1;
    const std::chrono::duration<double, std::milli> loaded =
        std::chrono::steady_clock::now() - start;
    std::ifstream file(argv[3]);
    const std::string password((std::istreambuf_iterator<char>(file)), {});
    libnetapi_ctx* ctx = nullptr;
    if (init(&ctx) != 0) return 1;
    setUser(ctx, argv[2]);
    setPassword(ctx, password.c_str());
    uint32_t resume = 0, status = 234, names = 0;
    while (status == 234) {
        uint8_t* buffer = nullptr;
        uint32_t read = 0, total = 0;
        status = userEnum(argv[1], 0, FILTER_NORMAL_ACCOUNT, &buffer, UINT32_MAX, &read, &total,
                          &resume);
        names += read;
        if (buffer) freeBuffer(buffer);
    }
    if (status != 0) return 1;
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    std::printf("%.3f %.3f %u\n", loaded.count(), ms.count(), names);
    return 0;
}

/*
 * Sets SIGPIPE to ignored only while its action is still the default.
 */
#include "platform/BrokenPipes.h"

#include <csignal>

namespace platform {

void ignoreBrokenPipes() {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0) return;
    // With SA_SIGINFO set the handler is in sa_sigaction, so sa_handler is not consulted.
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace platform

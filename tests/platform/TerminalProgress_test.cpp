// The progress line of long work: drawn on a terminal (a pseudo-terminal here), redrawn no
// more often than its interval, with the time left once there is a rate to tell it by, and
// never written where the output is no terminal.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/TerminalProgress.h"

namespace {

using namespace std::chrono_literals;
using platform::TerminalProgress;

// Both ends of a pseudo-terminal; what the program writes to the terminal end is read back
// from the other, unchanged (raw mode).
struct PseudoTerminal {
    PseudoTerminal() {
        controller = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(controller, 0);
        EXPECT_EQ(grantpt(controller), 0);
        EXPECT_EQ(unlockpt(controller), 0);
        terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
        EXPECT_GE(terminal, 0);
        termios mode{};
        tcgetattr(terminal, &mode);
        cfmakeraw(&mode);
        tcsetattr(terminal, TCSANOW, &mode);
        fcntl(controller, F_SETFL, O_NONBLOCK);
    }
    ~PseudoTerminal() {
        close(terminal);
        close(controller);
    }
    QByteArray read() const {
        QByteArray all;
        char buffer[4096];
        for (ssize_t n; (n = ::read(controller, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
        return all;
    }
    int controller = -1;
    int terminal = -1;
};

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    TerminalProgress::Clock clock() {
        return [this] { return now; };
    }
};

QByteArray drawn(const char* text) {
    return QByteArray("\r") + text + "\x1b[K";
}

TEST(TerminalProgress, DrawsOnATerminalAtMostEachIntervalWithTheTimeLeft) {
    PseudoTerminal tty;
    FakeClock time;
    const struct {
        std::chrono::milliseconds at;
        uint64_t done;
        uint64_t total;
        std::optional<const char*> line;  // nullopt: nothing drawn
    } steps[] = {
        {0ms, 0, 200000, "importing: 0 of 200,000 objects (0%)"},
        {50ms, 10, 200000, std::nullopt},
        // Too early to tell the time left from the rate.
        {500ms, 5000, 200000, "importing: 5,000 of 200,000 objects (2%)"},
        {650ms, 6000, 200000, std::nullopt},
        // 2 s for 20,000: 18 s more for the remaining 180,000.
        {2000ms, 20000, 200000, "importing: 20,000 of 200,000 objects (10%), 0:18 left"},
        {2100ms, 21000, 200000, std::nullopt},
        {4000ms, 400, 200000 * 10, "importing: 400 of 2,000,000 objects (0%), 5:33:16 left"},
        // The end is always drawn, however soon it comes.
        {4010ms, 2000000, 2000000, "importing: 2,000,000 of 2,000,000 objects (100%), done"},
        {9000ms, 2000000, 2000000, std::nullopt},
    };
    {
        TerminalProgress progress(tty.terminal, "importing", "objects", time.clock());
        EXPECT_TRUE(progress.showing());
        for (const auto& s : steps) {
            time.now = std::chrono::steady_clock::time_point(s.at);
            progress.update(s.done, s.total);
            EXPECT_EQ(tty.read(), s.line ? drawn(*s.line) : QByteArray()) << s.at.count() << " ms";
        }
    }
    EXPECT_EQ(tty.read(), "\n") << "the line ends when the work does";
}

TEST(TerminalProgress, WritesNothingWhereTheOutputIsNoTerminal) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    {
        TerminalProgress progress(pipeEnds[1], "importing", "objects");
        EXPECT_FALSE(progress.showing());
        progress.update(0, 10);
        progress.update(10, 10);
    }
    char c;
    EXPECT_EQ(read(pipeEnds[0], &c, 1), -1) << "something was written to the pipe";
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

}  // namespace

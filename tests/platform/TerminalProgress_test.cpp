// The progress line of long work: drawn on a terminal (a pseudo-terminal here), redrawn no
// more often than its interval, with the time left once there is a rate to tell it by, and
// never written where the output is no terminal.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/TerminalProgress.h"
#include "support/PseudoTerminal.h"

namespace {

using namespace std::chrono_literals;
using platform::TerminalProgress;
using testsupport::PseudoTerminal;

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
            // The work starts a while after the line was made (a document is read first).
            time.now = std::chrono::steady_clock::time_point(10s + s.at);
            progress.update(s.done, s.total);
            EXPECT_EQ(tty.read(), s.line ? drawn(*s.line) : QByteArray()) << s.at.count() << " ms";
        }
    }
    EXPECT_EQ(tty.read(), "\n") << "the line ends when the work does";
}

TEST(TerminalProgress, ALineIsCutToTheTerminalsWidth) {
    PseudoTerminal tty;
    winsize size{};
    size.ws_col = 24;
    size.ws_row = 10;
    ASSERT_EQ(ioctl(tty.terminal, TIOCSWINSZ, &size), 0);
    TerminalProgress progress(tty.terminal, "importing", "objects");
    progress.update(5, 10);
    EXPECT_EQ(tty.read(), drawn("importing: 5 of 10 obje"));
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

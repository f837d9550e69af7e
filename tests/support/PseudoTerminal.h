#pragma once
// A pseudo-terminal for tests of what a program writes to a terminal.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdlib>

namespace testsupport {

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
    // All that was written to the terminal end since the last read.
    QByteArray read() const {
        QByteArray all;
        char buffer[4096];
        for (ssize_t n; (n = ::read(controller, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
        return all;
    }
    int controller = -1;
    int terminal = -1;
};

// Standard error goes to fd while it lives, as though the program had been started so.
class StandardErrorTo {
  public:
    explicit StandardErrorTo(int fd) : m_saved(dup(STDERR_FILENO)) { dup2(fd, STDERR_FILENO); }
    ~StandardErrorTo() {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    StandardErrorTo(const StandardErrorTo&) = delete;
    StandardErrorTo& operator=(const StandardErrorTo&) = delete;

  private:
    int m_saved;
};

}  // namespace testsupport

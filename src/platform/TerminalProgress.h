#pragma once
// Shows how far a long piece of work has come, on one line of a terminal that it redraws:
// "importing: 12,500 of 100,000 objects (12%), 1:05 left". Where the output is no terminal
// (a file, a pipe, a log) it writes nothing, so the output stays free of it.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class TerminalProgress {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // what names the work and things the units ("importing", "objects"). Writes to the file
    // descriptor fd when it is a terminal; clock is the time the work takes is measured by,
    // from the first update on.
    TerminalProgress(int fd, QString what, QString things, Clock clock = defaultClock());
    // Ends the line it drew.
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // done of total units are done. The line is redrawn at most kInterval apart, so that work
    // of millions of units is not slowed by its progress, and always when all are done.
    void update(uint64_t done, uint64_t total);
    bool showing() const { return m_terminal; }

    static constexpr std::chrono::milliseconds kInterval{200};
    // Before this much time the rate says too little for an estimate of the time left.
    static constexpr std::chrono::seconds kEstimateAfter{1};

  private:
    static Clock defaultClock();
    QString line(uint64_t done, uint64_t total, std::chrono::steady_clock::duration elapsed) const;
    void write(const QByteArray& bytes) const;

    int m_fd;
    bool m_terminal;
    QString m_what;
    QString m_things;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDrawn;
    bool m_drawn = false;
    bool m_complete = false;
};

}  // namespace platform

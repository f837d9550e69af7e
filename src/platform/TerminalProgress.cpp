#include "platform/TerminalProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <QLocale>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// "1:05" for a minute and five seconds, "2:03:10" from an hour on.
QString clockText(std::chrono::seconds left) {
    const auto s = left.count();
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

TerminalProgress::TerminalProgress(int fd, QString what, QString things, Clock clock)
    : m_fd(fd),
      m_terminal(isatty(fd) == 1),
      m_what(std::move(what)),
      m_things(std::move(things)),
      m_clock(std::move(clock)) {}

TerminalProgress::~TerminalProgress() {
    if (m_drawn) write("\n");
}

TerminalProgress::Clock TerminalProgress::defaultClock() {
    return [] { return std::chrono::steady_clock::now(); };
}

void TerminalProgress::update(uint64_t done, uint64_t total) {
    if (!m_terminal || m_complete) return;
    const bool complete = done >= total;
    const auto now = m_clock();
    // The rate is measured from the first report on, not from what came before the work.
    if (!m_drawn) m_start = now;
    if (m_drawn && !complete && now - m_lastDrawn < kInterval) return;
    m_lastDrawn = now;
    m_drawn = true;
    m_complete = complete;
    // Back to the line's start, the new text, and the rest of the old one cleared. A line
    // wider than the terminal would wrap, and the next one would start on the wrapped part.
    QString text = line(done, total, now - m_start);
    winsize size{};
    if (ioctl(m_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) text.truncate(size.ws_col - 1);
    write("\r" + text.toLocal8Bit() + "\x1b[K");
}

QString TerminalProgress::line(uint64_t done, uint64_t total,
                               std::chrono::steady_clock::duration elapsed) const {
    const QLocale numbers(QLocale::English);
    const uint64_t percent = total == 0 ? 100 : std::min<uint64_t>(done, total) * 100 / total;
    QString text = QStringLiteral("%1: %2 of %3 %4 (%5%)")
                       .arg(m_what, numbers.toString(qulonglong(done)),
                            numbers.toString(qulonglong(total)), m_things)
                       .arg(percent);
    if (done >= total) return text + QStringLiteral(", done");
    if (done == 0 || elapsed < kEstimateAfter) return text;
    const double perUnit = std::chrono::duration<double>(elapsed).count() / double(done);
    const auto left = std::chrono::seconds(qint64(perUnit * double(total - done) + 0.5));
    return text + QStringLiteral(", %1 left").arg(clockText(left));
}

void TerminalProgress::write(const QByteArray& bytes) const {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal went away: the work goes on without it
        written += n;
    }
}

}  // namespace platform

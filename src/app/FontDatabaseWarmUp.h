#pragma once
// Reads the system's fonts into the toolkit's font database on another processor while the
// program opens its network and builds its main window.
#include <pthread.h>

namespace app {

// Made once the application exists. Reading the font configuration took a third of every
// start before the main window showed; the first text the program measures waits for the
// reading where it has not ended (the font database is shared and locked), and reads
// nothing twice. One processor alone gets no thread: the reading stays where it was.
class FontDatabaseWarmUp {
  public:
    FontDatabaseWarmUp();
    // Waits for the reading to end: the application must outlive it.
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

    bool started() const { return m_started; }

  private:
    pthread_t m_thread{};
    bool m_started = false;
};

}  // namespace app

#include "app/FontDatabaseWarmUp.h"

#include <sched.h>

#include <QFontDatabase>
#include <QStringList>

namespace app {

namespace {

// Asking for the families fills the whole database, the part every thread shares; the fonts'
// engines and drawn glyphs, which each thread keeps for itself, are left to the main thread.
void* readFonts(void*) {
    QFontDatabase::families();
    return nullptr;
}

// A new thread left free to run anywhere is mostly queued behind its maker, which goes on
// with the start, for longer than the reading takes; any other processor takes it at once.
bool excludeThisProcessor(pthread_attr_t& attributes) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    CPU_CLR(here, &allowed);
    return CPU_COUNT(&allowed) > 0 &&
           pthread_attr_setaffinity_np(&attributes, sizeof allowed, &allowed) == 0;
}

}  // namespace

FontDatabaseWarmUp::FontDatabaseWarmUp() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    if (excludeThisProcessor(attributes))
        m_started = pthread_create(&m_thread, &attributes, readFonts, nullptr) == 0;
    pthread_attr_destroy(&attributes);
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
    if (m_started) pthread_join(m_thread, nullptr);
}

}  // namespace app

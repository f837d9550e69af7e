/*
 * Shares one list of objects between helper threads and the importer, with an atomic state per
 * object deciding who prepares it: the side that moves it out of Open does the work. Helpers draw
 * positions from m_next, while take() moves m_taken forward and so sets how far they may run
 * ahead. A helper publishes its result by storing Ready, which take() waits for when it finds
 * Working.
 */
#include "platform/adsi/embedded/ObjectPreparer.h"

#include <chrono>

namespace platform::embedded {

using json = nlohmann::json;

ObjectPreparer::ObjectPreparer(std::vector<const json*> objects, Prepare prepare, unsigned helpers)
    : m_objects(std::move(objects)),
      m_prepare(std::move(prepare)),
      m_state(new std::atomic<uint8_t>[m_objects.size()]),
      m_prepared(m_objects.size()) {
    m_position.reserve(m_objects.size());
    for (size_t i = 0; i < m_objects.size(); ++i) {
        m_position.emplace(m_objects[i], i);
        m_state[i].store(Open, std::memory_order_relaxed);
    }
    for (unsigned h = 0; h < helpers; ++h)
        m_helpers.emplace_back([this](const std::stop_token& stop) { help(stop); });
}

ObjectPreparer::~ObjectPreparer() {
    for (std::jthread& helper : m_helpers) helper.request_stop();
    m_helpers.clear();  // joined
}

void ObjectPreparer::help(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        const size_t i = m_next.fetch_add(1);
        if (i >= m_objects.size()) return;
        // With m_taken at 0 a helper goes on with position 4095 but sleeps at 4096 until take()
        // has passed position 0.
        while (i >= m_taken.load(std::memory_order_relaxed) + kAhead) {
            if (stop.stop_requested()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        uint8_t open = Open;
        if (!m_state[i].compare_exchange_strong(open, Working)) continue;  // the importer's
        // Failures belong in early or late: an exception leaving this thread's function would end
        // the program.
        m_prepared[i] = m_prepare(*m_objects[i]);
        m_state[i].store(Ready, std::memory_order_release);
        m_state[i].notify_one();
    }
}

PreparedObject ObjectPreparer::take(const json& o) {
    const auto at = m_position.find(&o);
    if (at == m_position.end()) return m_prepare(o);
    const size_t i = at->second;
    if (i + 1 > m_taken.load(std::memory_order_relaxed))
        m_taken.store(i + 1, std::memory_order_relaxed);
    uint8_t state = Open;
    if (m_state[i].compare_exchange_strong(state, Taken)) return m_prepare(o);
    while (state == Working) {
        m_state[i].wait(Working, std::memory_order_acquire);
        state = m_state[i].load(std::memory_order_acquire);
    }
    // Ready: made by a helper, whose writes the acquiring load made visible.
    m_state[i].store(Taken, std::memory_order_relaxed);
    // The result is moved out, so a listed object can be taken once.
    return std::move(m_prepared[i]);
}

}  // namespace platform::embedded

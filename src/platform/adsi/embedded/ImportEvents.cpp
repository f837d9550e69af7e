#include "platform/adsi/embedded/ImportEvents.h"

namespace platform::embedded {

ImportEvents::ImportEvents(Prepare prepare, unsigned helpers)
    : m_prepare(std::move(prepare)), m_helperCount(helpers) {}

ImportEvents::~ImportEvents() {
    stop();
    for (std::jthread& helper : m_helpers) helper.request_stop();
    {
        const std::lock_guard lock(m_mutex);
        m_work.notify_all();
    }
    m_helpers.clear();  // joined
}

void ImportEvents::startHelpers() {
    for (unsigned h = 0; h < m_helperCount; ++h)
        m_helpers.emplace_back([this](const std::stop_token& stop) { help(stop); });
}

bool ImportEvents::push(std::vector<ImportEvent>& batch) {
    // Let go here, on the reader's thread, once the lock is given back.
    std::vector<nlohmann::json> done;
    std::unique_lock lock(m_mutex);
    m_recycle = true;
    if (m_events.size() >= kCapacity) {
        // Woken once half the queue is taken, not for every event.
        ++m_producerWaits;
        m_room.wait(lock, [&] { return m_stopped || m_events.size() <= kCapacity / 2; });
        --m_producerWaits;
    }
    if (m_stopped) return false;
    done.swap(m_done);
    m_pushed += batch.size();
    for (ImportEvent& e : batch) m_events.push_back(std::move(e));
    batch.clear();
    if (m_pushed >= kHelpAt && m_helpers.empty()) startHelpers();
    if (m_helpersWait > 0) m_work.notify_all();
    if (m_consumerWaits > 0) m_ready.notify_one();
    return true;
}

void ImportEvents::pushUnbounded(ImportEvent event) {
    const std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
}

void ImportEvents::help(const std::stop_token& stop) {
    std::vector<ImportEvent*> taken;
    std::vector<PreparedObject> prepared;
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        m_nextHelp = std::max(m_nextHelp, m_first);
        taken.clear();
        while (taken.size() < kHelpBatch && m_nextHelp < m_first + m_events.size()) {
            ImportEvent& e = m_events[size_t(m_nextHelp++ - m_first)];
            if (e.kind == ImportEvent::Kind::CloseObject && e.state == ImportEvent::State::Open) {
                // The importer takes the event only once it is ready: it stays where it is.
                e.state = ImportEvent::State::Working;
                taken.push_back(&e);
            }
        }
        if (taken.empty()) {
            ++m_helpersWait;
            m_work.wait(lock);
            --m_helpersWait;
            continue;
        }
        lock.unlock();
        prepared.clear();
        for (const ImportEvent* e : taken) prepared.push_back(m_prepare(*e));
        lock.lock();
        for (size_t i = 0; i < taken.size(); ++i) {
            taken[i]->prepared = std::move(prepared[i]);
            taken[i]->state = ImportEvent::State::Ready;
        }
        if (m_consumerWaits > 0) m_ready.notify_one();
    }
}

ImportEvent& ImportEvents::front() {
    if (m_taken.empty()) takeMore();
    ImportEvent& event = m_taken.front();
    if (event.kind == ImportEvent::Kind::CloseObject && event.state == ImportEvent::State::Open)
        event.prepared = m_prepare(event);  // no helper reached it
    event.state = ImportEvent::State::Taken;
    return event;
}

void ImportEvents::pop() {
    // The reader made the event's objects and lets them go: freeing memory another thread
    // took costs both threads the allocator's lock.
    if (m_recycle) m_givenBack.push_back(std::move(m_taken.front().dom));
    m_taken.pop_front();
}

void ImportEvents::takeMore() {
    std::unique_lock lock(m_mutex);
    if (m_done.empty()) {
        m_done.swap(m_givenBack);
    } else {
        for (nlohmann::json& dom : m_givenBack) m_done.push_back(std::move(dom));
        m_givenBack.clear();
    }
    ++m_consumerWaits;
    for (;;) {
        m_ready.wait(lock, [&] { return !m_events.empty(); });
        // An event a helper is preparing stays in the queue until it is ready.
        while (m_taken.size() < kTakeBatch && !m_events.empty() &&
               m_events.front().state != ImportEvent::State::Working) {
            m_taken.push_back(std::move(m_events.front()));
            m_events.pop_front();
            ++m_first;
        }
        if (!m_taken.empty()) break;
        m_ready.wait(lock, [&] { return m_events.front().state != ImportEvent::State::Working; });
    }
    --m_consumerWaits;
    if (m_producerWaits > 0 && m_events.size() <= kCapacity / 2) m_room.notify_one();
}

void ImportEvents::stop() {
    const std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_room.notify_all();
}

}  // namespace platform::embedded

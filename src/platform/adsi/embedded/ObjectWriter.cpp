/*
 * Passes items from the importer's thread to a storing thread in three steps: m_handed fills
 * without a lock, handOver() moves it into m_queue under m_mutex, and run() takes that queue whole
 * and writes it unlocked. Both threads wait on m_changed, each with its own condition, so wake-ups
 * use notify_all(). A failure on the storing thread stays in m_failure and is thrown again by each
 * later handOver() or flush(). Destruction without a flush() drops whatever is still queued.
 */
#include "platform/adsi/embedded/ObjectWriter.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

using directory::DirError;
namespace err = directory::err;

ObjectWriter::~ObjectWriter() {
    if (m_thread.joinable()) {
        m_thread.request_stop();
        {
            // The stop is requested before the lock is taken, so run() either sees it in its wait
            // condition or is already waiting when notify_all() comes. A batch being written is
            // carried through before join() returns.
            const std::lock_guard lock(m_mutex);
            m_queue.clear();
        }
        m_changed.notify_all();
        m_thread.join();
    }
}

void ObjectWriter::write(Item& item) {
    try {
        if (item.secret) {
            m_store.setSecret(item.row.id, item.attrs);
            return;
        }
        m_store.insertTexts(item.row, item.attrs);
    } catch (const DirError& e) {
        // As the importer reports a failure of the step for an object.
        if (e.number() == err::E_INVALID_DATA) throw;
        // The store's index found the path key given out before.
        if (e.number() == err::E_ADS_OBJECT_EXISTS && !item.dn.isEmpty())
            invalidNetworkData(QStringLiteral("%1 is there twice").arg(adsi::shownName(item.dn)));
        invalidNetworkData(adsi::shownName(item.what) + QStringLiteral(": ") + e.description());
    }
}

void ObjectWriter::rethrowFailure() {
    if (m_failure) std::rethrow_exception(m_failure);
}

void ObjectWriter::add(ObjectRow row, std::string attrs, QString what) {
    // Braced initialisers are evaluated left to right, so rowTexts() reads the row before its dn
    // is moved out.
    queue({Store::rowTexts(row), std::move(attrs), std::move(what), std::move(row.dn)});
}

void ObjectWriter::addSecret(int64_t id, std::string hash) {
    RowTexts row;
    row.id = id;
    // The hash goes through the same queue as the rows, so it is written after the object it
    // belongs to.
    queue({std::move(row), std::move(hash), QString(), QString(), true});
}

void ObjectWriter::queue(Item item) {
    m_handed.push_back(std::move(item));
    if (m_handed.size() >= kHandOver) handOver();
}

void ObjectWriter::handOver() {
    std::vector<Item> written;  // let go once the lock is given back
    std::unique_lock lock(m_mutex);
    written.swap(m_written);
    rethrowFailure();
    // With hand-overs of 64 and no flush() between them, the thread starts at the fourth: 192
    // queued and 64 handed make 256.
    if (!m_thread.joinable() && m_queue.size() + m_handed.size() >= kStartAt)
        m_thread = std::jthread([this](const std::stop_token& stop) { run(stop); });
    if (m_thread.joinable())
        m_changed.wait(lock, [&] { return m_queue.size() < kMaxQueued || m_failure; });
    rethrowFailure();
    for (Item& item : m_handed) m_queue.push_back(std::move(item));
    m_handed.clear();
    // The thread is woken for a batch, not for every object.
    if (m_thread.joinable() && m_queue.size() >= kBatch) m_changed.notify_all();
}

void ObjectWriter::flush() {
    if (!m_handed.empty()) handOver();
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        // Written here, in order; the queue is this thread's alone.
        while (!m_queue.empty()) {
            Item item = std::move(m_queue.front());
            m_queue.pop_front();
            write(item);
        }
        return;
    }
    m_flushing = true;
    m_changed.notify_all();
    // An empty queue is not enough: run() empties it on taking a batch and still has to write
    // those items, which m_busy shows.
    m_changed.wait(lock, [&] { return (m_queue.empty() && !m_busy) || m_failure; });
    m_flushing = false;
    rethrowFailure();
}

void ObjectWriter::run(const std::stop_token& stop) {
    std::vector<Item> batch;
    while (true) {
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            m_changed.notify_all();
            m_changed.wait(lock, [&] {
                return m_queue.size() >= kBatch || (m_flushing && !m_queue.empty()) ||
                       stop.stop_requested();
            });
            if (stop.stop_requested()) return;
            for (Item& item : batch) m_written.push_back(std::move(item));
            batch.clear();
            while (!m_queue.empty()) {
                batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            m_busy = true;
            m_changed.notify_all();  // room in the queue
        }
        try {
            for (Item& item : batch) write(item);
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_queue.clear();
            m_busy = false;
            m_changed.notify_all();
            // A thread that has returned is still joinable, so flush() goes on to its wait and
            // rethrows the failure instead of returning as if all were stored.
            return;
        }
    }
}

}  // namespace platform::embedded

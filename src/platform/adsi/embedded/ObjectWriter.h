#pragma once
// Stores an import's objects on a thread of its own while the importer goes on: inserting the
// rows takes about as long as the rest the importer does for them, so the two run side by
// side. The importer gives every object its id (the one SQLite would give it: one more than
// the largest so far), so it need not wait for the row. It must not use the store itself
// before flush() has returned. A small import is stored on the importer's own thread, at
// flush().
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

class ObjectWriter {
  public:
    explicit ObjectWriter(Store& store) : m_store(store) {}
    ~ObjectWriter();
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // Queues the object, whose row has its id. A failure to store an object queued before is
    // thrown here or by flush(), as invalid data naming that object (what), like the
    // importer's own.
    void add(ObjectRow row, std::string attrs, QString what);
    // Queues the password hash of an object queued before.
    void addSecret(int64_t id, std::string hash);
    // Returns once every queued object is stored; throws the first failure.
    void flush();

  private:
    struct Item {
        RowTexts row;       // made on the importer's thread, which has time to spare
        std::string attrs;  // the stored text
        QString what;
        QString dn;           // AD objects only
        bool secret = false;  // attrs is the hash of the object's password
    };
    void queue(Item item);
    // Hands the items queued since over to the queue the thread takes from.
    void handOver();
    // Objects queued before the thread starts: smaller imports never start it.
    static constexpr size_t kStartAt = 256;
    // Objects the importer may be ahead of the thread, which keeps the memory they hold small.
    static constexpr size_t kMaxQueued = 2048;
    // Objects the thread takes at a time: waking it for each would cost more than it saves.
    static constexpr size_t kBatch = 256;
    // Objects the importer queues at a time: the lock is shared with the thread.
    static constexpr size_t kHandOver = 64;

    void run(const std::stop_token& stop);
    void write(Item& item);
    void rethrowFailure();

    Store& m_store;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Item> m_queue;
    std::vector<Item> m_handed;  // the importer's own: items not handed over yet
    // Items written, let go on the importer's thread, which made them (freeing memory
    // another thread took costs both threads the allocator's lock).
    std::vector<Item> m_written;
    bool m_busy = false;      // the thread is writing items it took from the queue
    bool m_flushing = false;  // the importer waits for the queue to empty
    std::exception_ptr m_failure;
    std::jthread m_thread;  // last: stopped and joined before the rest goes
};

}  // namespace platform::embedded

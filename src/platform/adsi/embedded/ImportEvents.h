#pragma once
// What the reader of a description tells the importer, in the order of the description, and
// the queue that carries it from the reader's thread to the importer's. Helper threads
// prepare the directory objects in the queue ahead of the importer (what an object alone
// determines takes most of an import's time); the importer takes each event in order and
// prepares an object no helper has reached yet itself, so it never waits for one that lags.
// The queue holds a bounded number of events: the reader waits while it is full, so an import
// holds a batch of the description, whatever its size.
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace platform::embedded {

// An object as far as it can be made out alone. A failure of that is kept and thrown where
// the importer would have met it: before its own checks (early) or after them (late).
struct PreparedObject {
    std::exception_ptr early;
    QString cls;
    QString name;
    QString rdn;     // as Rdn::text() writes it
    QString rdnKey;  // its part of the path key (AD domains)
    std::exception_ptr late;
    QString category;
    QString guid;
    std::string attrs;  // the stored text
};

// What the objects of a domain are prepared with.
struct DomainContext {
    bool isAd = false;
    QString dn;  // as DistinguishedName writes it; AD domains only
};

struct ImportEvent {
    enum class Kind : uint8_t {
        OpenDomain,   // dom: the domain's members that say what it is (not its objects)
        CloseDomain,  // the domain's objects are all told
        OpenObject,   // dom: the members of a directory object that name it, before its
                      // children
        CloseObject,  // dom: the object's members but its children; opened: OpenObject came
        End,          // dom: the document's members but its domains
        Failure,      // failure: what the reader met (the description is no network's)
        Restart,      // the description must be read with its headers (DescriptionHeaders)
    };
    Kind kind;
    bool opened = false;
    nlohmann::json dom;
    std::shared_ptr<const DomainContext> domain;  // CloseObject
    std::exception_ptr failure;
    // The preparation of a CloseObject's object, once made.
    enum class State : uint8_t { Open, Working, Ready, Taken } state = State::Open;
    PreparedObject prepared;
};

class ImportEvents {
  public:
    using Prepare = std::function<PreparedObject(const ImportEvent&)>;
    // Up to helpers threads prepare objects once the queue has held that many.
    ImportEvents(Prepare prepare, unsigned helpers);
    ~ImportEvents();
    ImportEvents(const ImportEvents&) = delete;
    ImportEvents& operator=(const ImportEvents&) = delete;

    // The reader's side, a batch of events at a time: false once the importer stopped
    // taking events.
    bool push(std::vector<ImportEvent>& batch);
    // Without a bound and without helpers: for a description read whole before the import.
    void pushUnbounded(ImportEvent event);

    // The importer's side: the next event, a CloseObject's with its preparation; valid until
    // pop(). Waits for the reader. The importer takes events a batch at a time.
    ImportEvent& front();
    void pop();
    // No more events are taken: the reader's push returns false from here on.
    void stop();

  private:
    static constexpr size_t kCapacity = 2048;
    // Below this many objects helpers would cost more than they save.
    static constexpr size_t kHelpAt = 256;
    // Objects a helper prepares between two looks at the queue.
    static constexpr size_t kHelpBatch = 16;

    // Events the importer takes from the queue at a time.
    static constexpr size_t kTakeBatch = 64;

    void help(const std::stop_token& stop);
    void startHelpers();
    // Moves the next events no helper is preparing into m_taken, waiting for them.
    void takeMore();

    Prepare m_prepare;
    unsigned m_helperCount;
    std::mutex m_mutex;
    // Each side waits on its own, and is woken only when it waits.
    std::condition_variable m_room, m_work, m_ready;
    int m_producerWaits = 0, m_helpersWait = 0, m_consumerWaits = 0;
    std::deque<ImportEvent> m_events;
    uint64_t m_first = 0;     // the sequence number of m_events.front()
    uint64_t m_nextHelp = 0;  // the next event a helper looks at
    uint64_t m_pushed = 0;
    bool m_stopped = false;
    // The documents of events taken, given back to the reader to be let go: set once the
    // reader runs on a thread of its own.
    bool m_recycle = false;
    std::vector<nlohmann::json> m_done;
    // The importer's own: events taken from the queue, and the documents of those it is done
    // with, given back to the reader with the next batch.
    std::deque<ImportEvent> m_taken;
    std::vector<nlohmann::json> m_givenBack;
    std::vector<std::jthread> m_helpers;  // last: stopped and joined before the rest goes
};

}  // namespace platform::embedded

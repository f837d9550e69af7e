#pragma once
// Prepares the directory objects of a large domain on helper threads, ahead of the importer:
// what the importer works out for an object from the object alone (its class, names, checks
// of its names, its attributes in stored form with their defaults) takes most of its time,
// while what depends on the objects before it (the names given out, the parent's name, the
// ids) is quick. The importer takes each object's preparation in its own order; one no helper
// has reached yet it prepares itself, so it never waits for a helper that lags behind.
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unordered_map>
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

class ObjectPreparer {
  public:
    using Prepare = std::function<PreparedObject(const nlohmann::json&)>;
    // objects in the order the importer takes them; each must outlive the preparer.
    ObjectPreparer(std::vector<const nlohmann::json*> objects, Prepare prepare, unsigned helpers);
    ~ObjectPreparer();
    ObjectPreparer(const ObjectPreparer&) = delete;
    ObjectPreparer& operator=(const ObjectPreparer&) = delete;

    // The preparation of o: a helper's, when one has made it (or is at it), else made here.
    PreparedObject take(const nlohmann::json& o);

  private:
    enum State : uint8_t { Open, Working, Ready, Taken };
    // How far helpers may be ahead of the importer, which keeps the memory held small.
    static constexpr size_t kAhead = 4096;

    void help(const std::stop_token& stop);

    std::vector<const nlohmann::json*> m_objects;
    std::unordered_map<const nlohmann::json*, size_t> m_position;
    Prepare m_prepare;
    std::unique_ptr<std::atomic<uint8_t>[]> m_state;
    std::vector<PreparedObject> m_prepared;
    std::atomic<size_t> m_next{0};        // the next position a helper takes
    std::atomic<size_t> m_taken{0};       // positions below this the importer has passed
    std::vector<std::jthread> m_helpers;  // last: stopped and joined before the rest goes
};

}  // namespace platform::embedded

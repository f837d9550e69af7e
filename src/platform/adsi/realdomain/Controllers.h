#pragma once
// The domain controllers of one real domain in the order to try them, shared by its LDAP
// and network calls: the ones written in the settings or, failing that, the ones its DNS
// records name (looked up once, on first use). A controller that did not answer is passed
// over for the others for a while, so that only the first call after an outage waits for
// it; then it is tried again.
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/adsi/realdomain/DomainConfig.h"

namespace platform::realdomain {

struct Controller {
    QString host;  // the name the network calls and Kerberos use
    QString uri;   // the LDAP address
};

class Controllers {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Locator = std::function<std::vector<Controller>()>;
    static constexpr std::chrono::seconds kPassedOverFor{60};

    // The controllers of settings, located through DNS when the settings say so.
    explicit Controllers(const DomainSettings& settings);
    // For tests: the locator and the clock given.
    Controllers(Locator locate, Clock clock);

    // The controllers to try, in order: those that have not failed lately, as located; when
    // every one has, only the one that failed longest ago.
    std::vector<Controller> toTry();
    // The controller at uri did not answer, or refused: others come first until
    // kPassedOverFor has passed.
    void passOver(const QString& uri);
    // The controller at uri answered: it takes its place again.
    void answered(const QString& uri);
    // How many controllers there are (locating them if not yet done).
    size_t count();
    // How often the locator ran (once at most).
    int locations() const { return m_locations; }

  private:
    void locate();

    Locator m_locate;
    Clock m_clock;
    std::mutex m_mutex;
    std::optional<std::vector<Controller>> m_controllers;
    std::vector<std::pair<QString, std::chrono::steady_clock::time_point>> m_failed;  // by uri
    int m_locations = 0;
};

// The controllers written in settings: controller and uri first, then the others of
// the list, each with the first's kind of address.
std::vector<Controller> writtenControllers(const DomainSettings& settings);

}  // namespace platform::realdomain

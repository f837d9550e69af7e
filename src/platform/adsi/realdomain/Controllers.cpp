#include "platform/adsi/realdomain/Controllers.h"

#include <algorithm>

#include "platform/adsi/realdomain/ServiceRecords.h"

namespace platform::realdomain {

namespace {

QString schemeOf(const QString& uri) {
    const qsizetype at = uri.indexOf(QLatin1String("://"));
    return at > 0 ? uri.left(at + 3) : QStringLiteral("ldaps://");
}

std::vector<Controller> located(const DomainSettings& s) {
    // DNS gets a share of the time-out, so that the controller has the rest.
    const int timeoutMs = std::max(1000, s.timeoutSeconds * 1000 / 2);
    std::vector<Controller> found;
    for (const ServiceRecord& r : locateControllers(s.dnsName, s.site, s.dnsServer, timeoutMs)) {
        QString uri = (s.transport == Transport::Ldaps ? QStringLiteral("ldaps://")
                                                       : QStringLiteral("ldap://")) +
                      r.target;
        // The records give the port of plain LDAP; ldaps has its own.
        if (s.transport != Transport::Ldaps && r.port != 0 && r.port != 389)
            uri += u':' + QString::number(r.port);
        found.push_back({r.target, uri});
    }
    if (found.empty()) return writtenControllers(s);
    return found;
}

}  // namespace

std::vector<Controller> writtenControllers(const DomainSettings& settings) {
    std::vector<Controller> list{{settings.controller, settings.uri}};
    const QString scheme = schemeOf(settings.uri);
    for (qsizetype i = 1; i < settings.controllers.size(); ++i) {
        const QString& name = settings.controllers[i];
        list.push_back({name.section(u':', 0, 0), scheme + name});
    }
    return list;
}

Controllers::Controllers(const DomainSettings& settings)
    : Controllers(
          [settings]() {
              return settings.locate ? located(settings) : writtenControllers(settings);
          },
          [] { return std::chrono::steady_clock::now(); }) {}

Controllers::Controllers(Locator locate, Clock clock)
    : m_locate(std::move(locate)), m_clock(std::move(clock)) {}

void Controllers::locate() {
    if (m_controllers) return;
    m_controllers = m_locate();
    ++m_locations;
}

size_t Controllers::count() {
    std::lock_guard lock(m_mutex);
    locate();
    return m_controllers->size();
}

std::vector<Controller> Controllers::toTry() {
    std::lock_guard lock(m_mutex);
    locate();
    const auto now = m_clock();
    std::erase_if(m_failed, [&](const auto& f) { return now - f.second >= kPassedOverFor; });
    std::vector<Controller> ready;
    for (const Controller& c : *m_controllers) {
        const bool failed = std::any_of(m_failed.begin(), m_failed.end(),
                                        [&](const auto& f) { return f.first == c.uri; });
        if (!failed) ready.push_back(c);
    }
    if (!ready.empty() || m_failed.empty()) return ready;
    // Every one failed lately: one attempt, on the one that has had the longest to recover.
    const auto oldest =
        std::min_element(m_failed.begin(), m_failed.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const Controller& c : *m_controllers) {
        if (c.uri == oldest->first) return {c};
    }
    return {m_controllers->front()};
}

void Controllers::passOver(const QString& uri) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_failed, [&](const auto& f) { return f.first == uri; });
    m_failed.emplace_back(uri, m_clock());
}

void Controllers::answered(const QString& uri) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_failed, [&](const auto& f) { return f.first == uri; });
}

}  // namespace platform::realdomain

#pragma once
// What a computer lists whole in one answer (open files, sessions, services, print queues),
// handed out one object at a time as the namespace's enumerators do.
#include <QString>
#include <memory>
#include <vector>

#include "directory/IADs.h"
#include "platform/adsi/netapi/NtFileShare.h"

namespace platform::netapi {

template <typename Info, typename Object>
class ListOf final : public directory::Enumerator {
  public:
    ListOf(ServerRef server, std::vector<Info> items)
        : m_server(std::move(server)), m_items(std::move(items)) {}
    directory::ObjectPtr Next() override {
        if (m_next >= m_items.size()) return nullptr;
        return std::make_shared<Object>(m_server, m_items[m_next++]);
    }

  private:
    ServerRef m_server;
    std::vector<Info> m_items;
    size_t m_next = 0;
};

// A member name as the namespace compares names: without regard to case.
inline bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

}  // namespace platform::netapi

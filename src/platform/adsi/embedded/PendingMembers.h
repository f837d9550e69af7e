#pragma once
// The memberships an import was given, kept until every object is in (a member may come after
// its group): in memory while they are few, else in a temporary file, so that a description
// with a million members holds none of them in memory.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform::embedded {

struct PendingMembers {
    int64_t group = 0;
    QString groupName;
    int64_t domain = 0;
    int64_t computer = 0;  // 0 for a domain group
    std::vector<QString> references;
};

class PendingMemberships {
  public:
    PendingMemberships() = default;
    ~PendingMemberships();
    PendingMemberships(const PendingMemberships&) = delete;
    PendingMemberships& operator=(const PendingMemberships&) = delete;

    void add(const PendingMembers& members);
    // Each group's memberships in the order added; empties the list.
    void forEach(const std::function<void(const PendingMembers&)>& take);

  private:
    // What is kept in memory before it goes to the file.
    static constexpr size_t kInMemory = size_t(1) << 20;

    void spill();

    std::string m_buffer;
    std::FILE* m_file = nullptr;
};

}  // namespace platform::embedded

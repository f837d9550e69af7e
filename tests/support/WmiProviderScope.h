#pragma once
// Installs this machine's management provider for one test and puts the previous one back.
#include <memory>

#include "directory/Wmi.h"
#include "platform/wmi/LinuxWmi.h"

namespace testsupport {

class WmiProviderScope {
  public:
    explicit WmiProviderScope(platform::wmi::LinuxSources sources = {})
        : m_previous(directory::installWmiProvider(
              std::make_shared<platform::wmi::LinuxWmi>(std::move(sources)))) {}
    ~WmiProviderScope() { directory::installWmiProvider(m_previous); }
    WmiProviderScope(const WmiProviderScope&) = delete;
    WmiProviderScope& operator=(const WmiProviderScope&) = delete;

  private:
    std::shared_ptr<directory::WmiProvider> m_previous;
};

}  // namespace testsupport

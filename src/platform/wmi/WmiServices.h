#pragma once
// A services object over one source of instances: this machine's live data or a computer's
// stored management data. It hands out the instances as scripting objects and keeps the
// connection's security settings.
#include <QList>
#include <functional>

#include "directory/Wmi.h"
#include "platform/adsi/embedded/Management.h"

namespace platform::wmi {

using InstanceSource = std::function<QList<embedded::ManagementInstance>(const QString& className)>;

class WmiSecurity : public directory::SWbemSecurity {
  public:
    int32_t ImpersonationLevel() const override { return m_level; }
    // Fails with WBEM_E_INVALID_PARAMETER outside anonymous (1) .. delegate (4).
    void setImpersonationLevel(int32_t level) override;

  private:
    int32_t m_level = kImpersonate;
};

class WmiServices : public directory::SWbemServices {
  public:
    // A remote computer answers nobody who calls it anonymously.
    WmiServices(InstanceSource source, bool remote);

    directory::SWbemSecurity& Security_() override { return m_security; }
    std::unique_ptr<directory::SWbemObjectSet> InstancesOf(const QString& className,
                                                           int32_t flags) override;

  private:
    InstanceSource m_source;
    bool m_remote;
    WmiSecurity m_security;
};

}  // namespace platform::wmi

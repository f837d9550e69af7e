#pragma once
// Management (WMI) on this machine: this computer answers from the running Linux system,
// every other computer from the embedded network's management data, and only to the name and
// password of one of its administrators.
#include <QString>
#include <memory>

#include "directory/Wmi.h"
#include "platform/wmi/LocalSystem.h"

namespace platform::wmi {

class LinuxWmi : public directory::WmiProvider {
  public:
    explicit LinuxWmi(LinuxSources sources = LinuxSources());
    std::unique_ptr<directory::SWbemLocator> CreateLocator() override;
    std::shared_ptr<directory::SWbemServices> BindMoniker(const QString& moniker) override;

  private:
    LinuxSources m_sources;
};

// The services object of a server: this computer for "", ".", "localhost" and the computer
// name the system services report (any case), else a computer of the network. Throws
// DirError as the locator's ConnectServer does.
std::shared_ptr<directory::SWbemServices> connect(const QString& server, const QString& nameSpace,
                                                  const QString& user, const QString& password,
                                                  const LinuxSources& sources);

// Installs LinuxWmi as the program's management provider.
void installWmi();

}  // namespace platform::wmi

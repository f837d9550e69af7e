#pragma once
// The system services on this machine: the version record comes from the DIRWARDEN_OS
// profile, the computer's name is the host's, the domain-controller lookup asks the
// directory, and the two components are our own. The program's files lie in the data
// folder. Settings are read at each request.
#include <QString>

#include "directory/SystemServices.h"

namespace platform::win32 {

class LinuxSystemServices : public directory::SystemServices {
  public:
    bool requestVersion(directory::OsVersionRecord& record) override;
    bool computerName(char* buffer, uint32_t& length) override;
    uint32_t domainControllerName(const char16_t* server, const char16_t* domain,
                                  char16_t** name) override;
    void freeBuffer(char16_t* buffer) override;
    std::unique_ptr<directory::ErrorTextComponent> createErrorText() override;
    std::unique_ptr<directory::DirectoryVersionComponent> createDirectoryVersion() override;
    QString programFolder() override;
};

// The computer name of a host: its first label, the name under which the host joins the
// network ("ws1" for "ws1.example.com").
QString computerNameOfHost(const QString& hostName);

// Installs LinuxSystemServices as the program's system services.
void installSystemServices();

}  // namespace platform::win32

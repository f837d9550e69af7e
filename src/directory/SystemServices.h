#pragma once
// The operating-system services the program calls on besides the directory: the version
// record, the computer's name, the domain-controller lookup, the two outside components
// (error texts and the installed directory version) and the folder of the program's files. The
// platform installs one implementation; tests replace it with their own.
#include <QString>
#include <cstdint>
#include <memory>

namespace directory {

// The ANSI operating-system version record, field by field as the system fills it.
struct OsVersionRecord {
    uint32_t recordSize = 0;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    // 0 Win32s, 1 the 9x platform, 2 NT.
    uint32_t platformId = 0;
    // NUL-terminated when the text is shorter than the field.
    char servicePack[128] = {};
};
static_assert(sizeof(OsVersionRecord) == 148, "the version record has a fixed size");

// Turns an error number into a readable text. Text may fail with a DirError.
class ErrorTextComponent {
  public:
    virtual ~ErrorTextComponent() = default;
    virtual QString Text(int32_t number) = 0;
};

// Reports the installed directory-service version. Each member may fail with a DirError.
class DirectoryVersionComponent {
  public:
    virtual ~DirectoryVersionComponent() = default;
    virtual int32_t MajorVersion() = 0;
    virtual int32_t MinorVersion() = 0;
};

class SystemServices {
  public:
    // Status of a domain-controller lookup that found none.
    static constexpr uint32_t kDcNotFound = 2453;

    virtual ~SystemServices() = default;

    // Fills the record, whose size the caller has set; false when the request failed, and
    // then the record is left as it was.
    virtual bool requestVersion(OsVersionRecord& record) = 0;
    // Writes the computer's name into buffer (length characters available). On success sets
    // length to the name's length and returns true.
    virtual bool computerName(char* buffer, uint32_t& length) = 0;
    // Looks up the primary domain controller of domain, asked of server (empty: this
    // computer). Both are NUL-terminated UTF-16. On status 0 *name holds the controller's
    // name, possibly with two leading backslashes, in a buffer that freeBuffer releases.
    virtual uint32_t domainControllerName(const char16_t* server, const char16_t* domain,
                                          char16_t** name) = 0;
    virtual void freeBuffer(char16_t* buffer) = 0;
    // The outside components; creation fails with a DirError when one is not installed.
    virtual std::unique_ptr<ErrorTextComponent> createErrorText() = 0;
    virtual std::unique_ptr<DirectoryVersionComponent> createDirectoryVersion() = 0;
    // The folder that holds the program's own files, such as its notes; by default the
    // folder of the program file.
    virtual QString programFolder();
};

// The installed services. Until something is installed every request fails and neither
// component can be created.
SystemServices& systemServices();
// Installs services (nullptr: back to the failing ones) and returns the previous ones.
std::shared_ptr<SystemServices> installSystemServices(std::shared_ptr<SystemServices> services);

}  // namespace directory

#pragma once
// The management (WMI) scripting objects the program reads a computer's data through: a
// locator or the "winmgmts:" moniker gives a services object, whose InstancesOf walks the
// instances of a class and their named properties. The platform installs the provider;
// every member may fail with a DirError carrying the WMI number (0x8004xxxx) or a system one.
#include <QString>
#include <cstdint>
#include <memory>

#include "directory/Variant.h"

namespace directory {

class SWbemProperty {
  public:
    virtual ~SWbemProperty() = default;
    virtual QString Name() = 0;
    // Null when the instance has no value for the property.
    virtual Variant Value() = 0;
};

// Walks a collection element by element: the next element, or nullptr at the end.
template <typename Element>
class SWbemCollection {
  public:
    virtual ~SWbemCollection() = default;
    virtual std::shared_ptr<Element> Next() = 0;
};
using SWbemPropertySet = SWbemCollection<SWbemProperty>;

class SWbemObject {
  public:
    virtual ~SWbemObject() = default;
    virtual std::unique_ptr<SWbemPropertySet> Properties_() = 0;
};
using SWbemObjectSet = SWbemCollection<SWbemObject>;

class SWbemSecurity {
  public:
    // 1 anonymous, 2 identify, 3 impersonate, 4 delegate.
    static constexpr int32_t kImpersonate = 3;

    virtual ~SWbemSecurity() = default;
    virtual int32_t ImpersonationLevel() const = 0;
    virtual void setImpersonationLevel(int32_t level) = 0;
};

class SWbemServices {
  public:
    // Returns the enumeration at once instead of after the last instance was found.
    static constexpr int32_t kReturnImmediately = 0x10;

    virtual ~SWbemServices() = default;
    virtual SWbemSecurity& Security_() = 0;
    // No named-value set is ever passed, so the member takes none.
    virtual std::unique_ptr<SWbemObjectSet> InstancesOf(const QString& className,
                                                        int32_t flags = kReturnImmediately) = 0;
};

class SWbemLocator {
  public:
    virtual ~SWbemLocator() = default;
    // An empty user means the caller's own identity; an empty namespace the target's default.
    virtual std::shared_ptr<SWbemServices> ConnectServer(
        const QString& server, const QString& nameSpace, const QString& user,
        const QString& password, const QString& locale, const QString& authority,
        int32_t securityFlags) = 0;
};

// What the platform provides: the locator class and the binding of "winmgmts:" monikers.
class WmiProvider {
  public:
    virtual ~WmiProvider() = default;
    virtual std::unique_ptr<SWbemLocator> CreateLocator() = 0;
    virtual std::shared_ptr<SWbemServices> BindMoniker(const QString& moniker) = 0;
};

// Installs the provider (nullptr: none) and returns the previous one.
std::shared_ptr<WmiProvider> installWmiProvider(std::shared_ptr<WmiProvider> provider);

// Both fail with REGDB_E_CLASSNOTREG while no provider is installed.
std::unique_ptr<SWbemLocator> CreateSWbemLocator();
std::shared_ptr<SWbemServices> GetWmiObject(const QString& moniker);

}  // namespace directory

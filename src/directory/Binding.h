#pragma once
// Binding by path. The platform registers one provider per namespace ("WinNT:", "LDAP:");
// "ADS:" is the namespace container holding their provider objects, in registration order.
#include <QString>
#include <functional>

#include "directory/IADs.h"

namespace directory {

// Binds a path of the provider's namespace (the provider object itself for "WinNT:");
// throws DirError when nothing is there.
using ProviderBinder = std::function<ObjectPtr(const QString& path)>;

// prefix is the namespace's ADsPath, for example "WinNT:"; matched without regard to case.
void registerProvider(const QString& prefix, ProviderBinder binder);
void clearProviders();
// The binder registered for prefix, or an empty one; lets a provider take over a namespace
// and hand on the paths it does not serve.
ProviderBinder registeredProvider(const QString& prefix);

// The object at path, or DirError (E_ADS_BAD_PATHNAME for a path no provider takes).
ObjectPtr ADsGetObject(const QString& path);

}  // namespace directory

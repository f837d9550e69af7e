#pragma once
// Steps shared by the two enumerators: the domains one provider lists, and the WinNT
// domain object set to yield computers only.
#include <QString>

#include "directory/Variant.h"

namespace ui {
class ListBox;
}

namespace browse {

// Appends the ADsPath of every child of the provider object in "ADS:" whose ADsPath is
// providerPath ("WinNT:", "LDAP:"), in the order the provider gives them.
void appendProviderChildren(const directory::ObjectPtr& provider, const QString& providerPath,
                            ui::ListBox& list);
// The domain object at the path, filtered to its computer objects.
directory::ObjectPtr bindComputersOf(const QString& domainPath);
// "[" + name + "]" for a controller name that is not blank; empty otherwise.
QString bracketedControllerEntry(const QString& controllerName);

}  // namespace browse

/*
 * Holds the provider listing, the filtered domain binding and the bracketed controller entry that
 * the enumerators build on.
 */
#include "browse/ProviderChildren.h"

#include "core/Blanks.h"
#include "directory/Binding.h"
#include "directory/IADs.h"
#include "ui/ListBox.h"

namespace browse {

void appendProviderChildren(const directory::ObjectPtr& provider, const QString& providerPath,
                            ui::ListBox& list) {
    // Any other provider adds nothing, so a caller can pass each provider in turn.
    if (provider->ADsPath().compare(providerPath, Qt::CaseInsensitive) != 0) return;
    for (const directory::ObjectPtr& domain : directory::children(provider))
        list.AddItem(domain->ADsPath());
}

directory::ObjectPtr bindComputersOf(const QString& domainPath) {
    directory::ObjectPtr domain = directory::ADsGetObject(domainPath);
    domain->SetFilter({QStringLiteral("computer")});
    return domain;
}

QString bracketedControllerEntry(const QString& controllerName) {
    // Blanks count only for this test; the name itself goes between the brackets untrimmed.
    if (core::trimBlanks(controllerName).isEmpty()) return {};
    return QLatin1Char('[') + controllerName + QLatin1Char(']');
}

}  // namespace browse

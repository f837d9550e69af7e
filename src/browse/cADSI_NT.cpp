/*
 * Fills both lists through the WinNT provider. Domains come from walking the providers under the
 * ADS: root, computers from the children of the bound domain, added after the controller's
 * bracketed entry.
 */
#include "browse/cADSI_NT.h"

#include "browse/ProviderChildren.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/IADs.h"
#include "ui/ListBox.h"
#include "ui/ListFill.h"

void cADSI_NT::GetComputers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName) {
    // Cleared before binding, so a failed bind leaves an empty list, not the computers of another
    // domain.
    xio_ctrlListBox.Clear();
    const directory::ObjectPtr domain = browse::bindComputersOf(xi_strDomainName);
    const QString controller =
        browse::bracketedControllerEntry(modMain::GetDCName(xi_strDomainName));
    ui::ListFill fill(xio_ctrlListBox);
    if (!controller.isEmpty()) fill.add(controller);
    // The controller is listed again under its plain name: this listing does not skip it.
    for (const directory::ObjectPtr& computer : directory::children(domain))
        fill.add(computer->Name());
}

// Appends without clearing, unlike GetComputers.
void cADSI_NT::GetDomains(ui::ListBox& xio_ctrlListBox) {
    const directory::ObjectPtr namespaces = directory::ADsGetObject(QStringLiteral("ADS:"));
    for (const directory::ObjectPtr& provider : directory::children(namespaces))
        browse::appendProviderChildren(provider, QStringLiteral("WinNT:"), xio_ctrlListBox);
}

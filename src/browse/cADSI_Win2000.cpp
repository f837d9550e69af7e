#include "browse/cADSI_Win2000.h"

#include "browse/ProviderChildren.h"
#include "core/Blanks.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/IADs.h"
#include "directory/Query.h"
#include "directory/Tolerant.h"
#include "ui/ListBox.h"
#include "ui/ListFill.h"
#include "ui/Services.h"

namespace {

const QString kWinNtNote =
    QStringLiteral("Note: We can determine the PDC via the 'NetGetDCName' API call.");
const QString kLdapNote = QStringLiteral(
    "Note: The only easy way to tell if a computer is a DC is if it has 'OU = "
    "Domain Controllers'\r\n\r\nThis isn't a sure thing, since admins can move "
    "them anywhere they want.");

// The query columns, in the order the command names them.
enum QueryColumn { QSamAccountName = 0, QDescription = 1, QADsPath = 2, QName = 3 };

// A field as one text: null gives the empty text, and so does a value that is no single
// text (several values), so that one odd attribute never loses the rest of the row.
QString cellText(const directory::Recordset& record, int column) {
    return directory::readOr(
        [&] {
            const directory::Variant& value = record.Fields(column).Value();
            return value.isNull() ? QString() : value.toText();
        },
        QString());
}

// Used on both sides of the controller comparison, so that " pdc1" and "PDC1" count as the same
// computer.
QString normalisedName(const QString& name) {
    return core::trimBlanks(name).toUpper();
}

}  // namespace

QString cADSI_Win2000::GetCommonName(const QString& xi_strFullPath) const {
    return m_table.lookUp(xi_strFullPath, core::LdapLookupTable::CommonName);
}

QString cADSI_Win2000::GetDescription(const QString& xi_strFullPath) const {
    return m_table.lookUp(xi_strFullPath, core::LdapLookupTable::Description);
}

QString cADSI_Win2000::GetSamAccountName(const QString& xi_strFullPath) const {
    return m_table.lookUp(xi_strFullPath, core::LdapLookupTable::SamAccountName);
}

void cADSI_Win2000::GetComputers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName) {
    xio_ctrlListBox.Clear();
    const QString upper = xi_strDomainName.toUpper();
    if (upper.startsWith(QLatin1String("WINNT://")))
        listWinNtComputers(xio_ctrlListBox, xi_strDomainName);
    else if (upper.startsWith(QLatin1String("LDAP://")))
        listLdapComputers(xio_ctrlListBox, xi_strDomainName);
}

void cADSI_Win2000::GetDomains(ui::ListBox& xio_ctrlListBox) {
    const directory::ObjectPtr namespaces = directory::ADsGetObject(QStringLiteral("ADS:"));
    for (const directory::ObjectPtr& provider : directory::children(namespaces)) {
        browse::appendProviderChildren(provider, QStringLiteral("WinNT:"), xio_ctrlListBox);
        browse::appendProviderChildren(provider, QStringLiteral("LDAP:"), xio_ctrlListBox);
    }
}

void cADSI_Win2000::listWinNtComputers(ui::ListBox& list, const QString& domainPath) {
    ui::msgBox(kWinNtNote);
    const directory::ObjectPtr domain = browse::bindComputersOf(domainPath);
    const QString controllerName = modMain::GetDCName(domainPath);
    const QString controller = browse::bracketedControllerEntry(controllerName);
    ui::ListFill fill(list);
    if (!controller.isEmpty()) fill.add(controller);
    // The bracketed entry already stands for the controller.
    const QString skipped = normalisedName(controllerName);
    for (const directory::ObjectPtr& computer : directory::children(domain)) {
        const QString name = computer->Name();
        // With controller PDC1, a child named "pdc1" is left out. When no controller name was
        // found, a child with a non-blank name still passes.
        if (normalisedName(name) != skipped) fill.add(name);
    }
}

void cADSI_Win2000::listLdapComputers(ui::ListBox& list, const QString& domainPath) {
    ui::msgBox(kLdapNote);
    directory::Connection connection;
    connection.Provider = QStringLiteral("ADsDSOObject");
    connection.Open(QStringLiteral("Active Directory Provider"), QString(), QString());
    directory::Recordset records = connection.Execute(
        QLatin1Char('<') + domainPath + QStringLiteral(">;(objectCategory=computer);") +
        QStringLiteral("sAMAccountName,Description,ADsPath,name;subtree"));
    // Emptied only once the query has returned; if Execute throws, the rows of the previous
    // listing remain.
    m_table.clear();
    ui::ListFill fill(list);
    while (!records.isEOF()) {
        addComputerRow(records, fill);
        records.MoveNext();
    }
}

void cADSI_Win2000::addComputerRow(const directory::Recordset& record, ui::ListFill& list) {
    core::LdapLookupTable::Row row;
    row[core::LdapLookupTable::SamAccountName] = cellText(record, QSamAccountName);
    row[core::LdapLookupTable::ADsPath] = cellText(record, QADsPath);
    row[core::LdapLookupTable::CommonName] = cellText(record, QName);
    row[core::LdapLookupTable::Description] = cellText(record, QDescription);
    m_table.append(row);
    // The entry shown is the full ADsPath, which is also stored in the row, so a chosen entry can
    // serve as the path for the look-ups.
    list.add(record.Fields(QADsPath).Value().toText());
}

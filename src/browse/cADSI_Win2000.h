#pragma once
// Lists domains and computers through both providers: WinNT domains through the WinNT
// provider (the primary domain controller once, bracketed and first), LDAP domains by a
// directory query whose results it keeps for the three look-ups. Each computer listing first
// shows the user a note.
#include <QString>

#include "browse/DomainEnumerator.h"
#include "core/LdapLookupTable.h"

namespace directory {
class Recordset;
}
namespace ui {
class ListFill;
}

class cADSI_Win2000 final : public DomainEnumerator {
  public:
    QString GetCommonName(const QString& xi_strFullPath) const;
    QString GetDescription(const QString& xi_strFullPath) const;
    QString GetSamAccountName(const QString& xi_strFullPath) const;
    void GetComputers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName) override;
    void GetDomains(ui::ListBox& xio_ctrlListBox) override;

    const core::LdapLookupTable& computerTable() const { return m_table; }

  private:
    void listWinNtComputers(ui::ListBox& list, const QString& domainPath);
    void listLdapComputers(ui::ListBox& list, const QString& domainPath);
    void addComputerRow(const directory::Recordset& record, ui::ListFill& list);

    core::LdapLookupTable m_table;
};

#pragma once
// Lists domains and computers through the WinNT provider alone. The primary domain
// controller comes first, bracketed, and again under its plain name among the computers.
// Keeps no state between calls.
#include "browse/DomainEnumerator.h"

class cADSI_NT final : public DomainEnumerator {
  public:
    void GetComputers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName) override;
    void GetDomains(ui::ListBox& xio_ctrlListBox) override;
};

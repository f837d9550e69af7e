#pragma once
// What the main window fills its two lists with: the domains the providers can see and the
// computers of one domain. One implementation per operating-system family.
#include <QString>

namespace ui {
class ListBox;
}

class DomainEnumerator {
  public:
    virtual ~DomainEnumerator() = default;
    // Appends one entry per domain; the list is not cleared first.
    virtual void GetDomains(ui::ListBox& xio_ctrlListBox) = 0;
    // Clears the list and fills it with the computers of the domain entry.
    virtual void GetComputers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName) = 0;
};

#pragma once
// What an administration button hands its window: the properties the window is given and a
// snapshot of the main window's choice at the moment of the press. The window and its
// operations act on this snapshot only, never on what the main window has chosen since.
#include <QString>
#include <optional>

#include "directory/IADs.h"

namespace core {

struct Snapshot {
    QString DomainPath;     // the chosen domain entry, trimmed
    QString ComputerEntry;  // the computer entry as listed: "[PDC1]", "WS01", "LDAP://CN=..."
    QString ComputerName;   // the entry without its brackets
    bool IsLdapDomain = false;
    bool IsBracketed = false;
    // The containers bound for that choice; nullptr where there is none or the bind failed.
    directory::ObjectPtr NtDomain;
    directory::ObjectPtr W2kDomain;
    directory::ObjectPtr NtComputer;
    directory::ObjectPtr W2kComputer;
};

struct HandOver {
    // Not given to the Services and Shares windows.
    std::optional<bool> UseDomain;
    QString ComputerName;
    QString DomainName;
    // Given to the Shares window only.
    std::optional<bool> IsReadOnly;
    Snapshot snapshot;
};

// True when both hand the same choice: the same texts and flags. A window handed another
// choice lists it again before it acts.
bool sameChoice(const HandOver& a, const HandOver& b);

}  // namespace core

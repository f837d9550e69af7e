#pragma once
// The hand-over the main window gives a window when a domain entry and a computer entry are
// chosen and a button is pressed: names, flags and the containers bound for that choice.
#include "core/HandOver.h"

namespace testsupport {

// computerEntry as listed: "[PDC]" for the domain controller's entry. A container that
// cannot be bound stays nullptr, as it does in the main window.
core::HandOver handOverFor(const QString& domainPath, const QString& computerEntry, bool useDomain);

}  // namespace testsupport

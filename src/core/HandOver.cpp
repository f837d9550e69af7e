#include "core/HandOver.h"

namespace core {

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool sameChoice(const HandOver& a, const HandOver& b) {
    return a.UseDomain == b.UseDomain && a.IsReadOnly == b.IsReadOnly &&
           sameText(a.ComputerName, b.ComputerName) && sameText(a.DomainName, b.DomainName) &&
           sameText(a.snapshot.DomainPath, b.snapshot.DomainPath) &&
           sameText(a.snapshot.ComputerEntry, b.snapshot.ComputerEntry) &&
           a.snapshot.NtDomain == b.snapshot.NtDomain &&
           a.snapshot.NtComputer == b.snapshot.NtComputer;
}

}  // namespace core

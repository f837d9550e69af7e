#include "support/HandOvers.h"

#include "browse/ChosenContainers.h"
#include "core/modMain.h"
#include "directory/DirError.h"

namespace testsupport {

core::HandOver handOverFor(const QString& domainPath, const QString& computerEntry,
                           bool useDomain) {
    const bool bracketed = computerEntry.startsWith(u'[') && computerEntry.endsWith(u']');
    const QString computer =
        bracketed ? computerEntry.mid(1, computerEntry.size() - 2) : computerEntry;
    core::HandOver h;
    h.UseDomain = useDomain;
    h.ComputerName = computer;
    h.DomainName = domainPath;
    core::Snapshot& s = h.snapshot;
    s.DomainPath = domainPath;
    s.ComputerEntry = computerEntry;
    s.ComputerName = computer;
    s.IsLdapDomain = modMain::IsLdapPath(domainPath);
    s.IsBracketed = bracketed;
    try {
        const browse::ChosenContainers domain = browse::bindDomain(domainPath);
        s.NtDomain = domain.Nt;
        s.W2kDomain = domain.W2k;
    } catch (const directory::DirError&) {
    }
    try {
        const browse::ChosenContainers chosen = browse::bindComputer(computer);
        s.NtComputer = chosen.Nt;
        s.W2kComputer = chosen.W2k;
    } catch (const directory::DirError&) {
    }
    return h;
}

}  // namespace testsupport

/*
 * Keeps one process-wide, mutex-guarded pair of lists, NetBIOS names and base DN keys, which
 * hideDomains replaces whole and isHidden matches a domain row against.
 */
#include "platform/adsi/embedded/HiddenDomains.h"

#include <mutex>

#include "platform/adsi/DistinguishedName.h"

namespace platform::embedded {

namespace {

struct Hidden {
    std::mutex lock;
    QStringList netbios;  // upper case
    QStringList baseKeys;
};

Hidden& hidden() {
    static Hidden h;
    return h;
}

// Empty when dn does not parse or is empty; both callers discard that, so two unusable DNs never
// match.
QString keyOf(const QString& dn) {
    std::optional<adsi::DistinguishedName> parsed = adsi::DistinguishedName::parse(dn);
    return parsed && !parsed->isEmpty() ? parsed->key() : QString();
}

}  // namespace

void hideDomains(const std::vector<DomainNames>& names) {
    QStringList netbios, keys;
    for (const DomainNames& n : names) {
        if (!n.netbios.isEmpty()) netbios.append(n.netbios.toUpper());
        const QString key = keyOf(n.baseDn);
        if (!key.isEmpty()) keys.append(key);
    }
    // Both lists change under one lock, so isHidden never sees new names with old keys.
    Hidden& h = hidden();
    std::lock_guard guard(h.lock);
    h.netbios = std::move(netbios);
    h.baseKeys = std::move(keys);
}

bool isHidden(const DomainRow& d) {
    Hidden& h = hidden();
    std::lock_guard guard(h.lock);
    if (h.netbios.contains(d.netbios.toUpper())) return true;
    // A domain that is not AD can match by NetBIOS name only.
    if (!d.isAd || h.baseKeys.isEmpty()) return false;
    const QString key = keyOf(d.dn);
    return !key.isEmpty() && h.baseKeys.contains(key);
}

}  // namespace platform::embedded

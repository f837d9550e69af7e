// The path and name parsers: WinNT paths, distinguished names and relative names. A name
// that parses is written back and parsed again to the same key, as the store relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "directory/DirError.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/WinNtPath.h"

namespace {

// Aborts instead of using assert, so the check also holds in builds that define NDEBUG.
void require(bool condition) {
    if (!condition) std::abort();
}

void checkName(const QString& text) {
    using platform::adsi::DistinguishedName;
    std::optional<DistinguishedName> dn = DistinguishedName::parse(text);
    if (!dn) return;
    const QString written = dn->toString();
    // A written form beyond the length limit is not held to the round trip.
    if (written.size() > platform::adsi::kMaxDnLength) return;
    std::optional<DistinguishedName> again = DistinguishedName::parse(written);
    require(again.has_value());
    const QString key = dn->key();
    require(again->key() == key);
    require(again->rdns().size() == dn->rdns().size());
    // The empty name is left out because it has no component to drop: a name of two components
    // must have a parent of one, and a name of one an empty parent.
    if (!dn->isEmpty()) {
        require(dn->parent().rdns().size() == dn->rdns().size() - 1);
        (void)platform::adsi::keyRangeEnd(key);
    }
    (void)DistinguishedName::parseRdn(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkName(text);
    // No handler surrounds this call or checkName, so a DirError thrown there would end the run
    // instead of counting as a refusal.
    if (std::optional<platform::adsi::WinNtPath> path = platform::adsi::WinNtPath::parse(text))
        require(!path->components.isEmpty());
    (void)platform::adsi::winNtClassName(text);
    (void)platform::adsi::shownName(text);
    for (auto check : {platform::adsi::checkAccountName, platform::adsi::checkShareName,
                       platform::adsi::checkCommonName}) {
        // The try sits inside the loop so that a text refused by one check still reaches the next
        // ones.
        try {
            check(text);
        } catch (const directory::DirError&) {
        }
    }
    return 0;
}

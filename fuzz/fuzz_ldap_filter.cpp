// The LDAP filter form: any text either parses or fails with DirError, and a parsed filter
// is evaluated and narrowed without failing otherwise.
#include <cstddef>
#include <cstdint>

#include "FuzzEntry.h"
#include "directory/DirError.h"
#include "platform/ado/LdapFilterParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        platform::ado::FilterPtr filter = platform::ado::parseLdapFilter(text);
        fuzzing::FuzzEntry entry;
        (void)filter->matches(entry);
        platform::ado::SearchHint hint;
        filter->narrow(hint);
    } catch (const directory::DirError&) {
    }
    return 0;
}

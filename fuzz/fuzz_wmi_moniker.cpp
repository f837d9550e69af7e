// The "winmgmts:" moniker: any text is a moniker whose parts name a server and a namespace
// as a connection uses them, or is refused as bad syntax.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/wmi/Moniker.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const platform::wmi::Moniker m = platform::wmi::parseMoniker(text);
        require(text.startsWith(QLatin1String("winmgmts:"), Qt::CaseInsensitive));
        // A server name ends at the first separator, and a namespace names no object.
        require(!m.server.contains(u'\\') && !m.server.contains(u'/'));
        require(!m.nameSpace.contains(u':') && !m.nameSpace.contains(u'/'));
        if (m.impersonationLevel) require(*m.impersonationLevel >= 1 && *m.impersonationLevel <= 4);
    } catch (const directory::DirError& e) {
        require(e.number() == directory::err::MK_E_SYNTAX);
    }
    return 0;
}

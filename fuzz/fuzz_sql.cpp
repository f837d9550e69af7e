// The SQL form alone, so that the fuzzer's words all go to the SELECT reader and its WHERE
// clause instead of being split between the two forms.
#include <cstddef>
#include <cstdint>

#include "FuzzEntry.h"
#include "directory/DirError.h"
#include "platform/ado/SearchCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        platform::ado::SearchCommand command = platform::ado::parseSqlCommand(text);
        fuzzing::FuzzEntry entry;
        if (command.filter) (void)command.filter->matches(entry);
    } catch (const directory::DirError&) {
    }
    return 0;
}

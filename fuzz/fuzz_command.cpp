// Both command forms of the query interface ("<base>;filter;attributes;scope" and
// "SELECT ... FROM ... WHERE ..."), read the way a query reads them: any text either parses
// or fails with DirError; a parsed command's filter is evaluated.
#include <cstddef>
#include <cstdint>

#include "FuzzEntry.h"
#include "directory/DirError.h"
#include "platform/ado/SearchCommand.h"
#include "platform/ado/SqlLexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        platform::ado::SearchCommand command = platform::ado::parseCommand(text);
        fuzzing::FuzzEntry entry;
        if (command.filter) (void)command.filter->matches(entry);
    } catch (const directory::DirError&) {
    }
    try {
        (void)platform::ado::tokenizeSql(text);
    } catch (const directory::DirError&) {
    }
    return 0;
}

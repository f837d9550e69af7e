/*
 * Builds the errors of the command and filter parsers, joining the standard description of the
 * error number to the caller's detail.
 */
#include "platform/ado/QueryErrors.h"

#include "directory/ErrorCodes.h"

namespace platform::ado {

namespace {

directory::DirError withDetail(int32_t number, const QString& detail) {
    return directory::DirError(number, directory::err::describe(number) + " " + detail);
}

}  // namespace

directory::DirError invalidFilter(const QString& detail) {
    return withDetail(directory::err::E_ADS_INVALID_FILTER, detail);
}

directory::DirError errorsInCommand(const QString& detail) {
    return withDetail(directory::err::DB_E_ERRORSINCOMMAND, detail);
}

// Cuts after 40 UTF-16 units and adds three dots, so the result has at most 43.
QString excerpt(const QString& text) {
    constexpr qsizetype kLongest = 40;
    return text.size() <= kLongest ? text : text.left(kLongest) + QStringLiteral("...");
}

}  // namespace platform::ado

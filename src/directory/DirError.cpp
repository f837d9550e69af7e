/*
 * Builds an error whose message and description agree, with a generated text when no description
 * is known.
 */
#include "directory/DirError.h"

#include "directory/ErrorCodes.h"

namespace directory {

namespace {
QString fallbackDescription(int32_t number, const QString& description) {
    if (!description.isEmpty()) return description;
    // The unsigned cast keeps a minus sign out of the hex digits; 5 becomes 0x00000005.
    return QStringLiteral("Unspecified error 0x%1")
        .arg(QString::number(static_cast<uint32_t>(number), 16).toUpper().rightJustified(8, u'0'));
}
}  // namespace

DirError::DirError(int32_t number, const QString& description)
    : std::runtime_error(fallbackDescription(number, description).toStdString()),
      m_number(number),
      m_description(fallbackDescription(number, description)) {}

DirError::DirError(int32_t number) : DirError(number, err::describe(number)) {}

}  // namespace directory

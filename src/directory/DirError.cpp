#include "directory/DirError.h"

#include "directory/ErrorCodes.h"

namespace directory {

namespace {
QString fallbackDescription(int32_t number, const QString& description) {
    if (!description.isEmpty()) return description;
    return QStringLiteral("Unspecified error 0x%1")
        .arg(static_cast<uint32_t>(number), 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}
}  // namespace

DirError::DirError(int32_t number, const QString& description)
    : std::runtime_error(fallbackDescription(number, description).toStdString()),
      m_number(number),
      m_description(fallbackDescription(number, description)) {}

DirError::DirError(int32_t number) : DirError(number, err::describe(number)) {}

}  // namespace directory

#include "core/modAPI_Error.h"

namespace modAPI_Error {

QString ApiErrorText(int32_t xi_lngErrorNumber) {
    return QStringLiteral("Error 0x%1")
        .arg(static_cast<uint32_t>(xi_lngErrorNumber), 8, 16, QLatin1Char('0'));
}

}  // namespace modAPI_Error

#include "core/modAPI_Error.h"

#include "directory/SystemServices.h"

namespace modAPI_Error {

QString ApiErrorText(int32_t xi_lngErrorNumber) {
    // A fresh component for every call, released when the call ends.
    const auto component = directory::systemServices().createErrorText();
    return component->Text(xi_lngErrorNumber);
}

}  // namespace modAPI_Error

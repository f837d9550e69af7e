#pragma once
// Turns the error number of a failed directory or system operation into a readable text.
#include <QString>
#include <cstdint>

namespace modAPI_Error {

// Asks a fresh error-text component for the number's text. When the component cannot be
// created or fails, that failure (a DirError) reaches the caller.
QString ApiErrorText(int32_t xi_lngErrorNumber);

}  // namespace modAPI_Error

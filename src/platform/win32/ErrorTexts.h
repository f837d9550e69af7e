#pragma once
// The error-text component: a readable text for every error number the platform raises and
// for the common system numbers, and a generic text naming the number for any other.
#include <QString>
#include <cstdint>

#include "directory/SystemServices.h"

namespace platform::win32 {

class ErrorTexts : public directory::ErrorTextComponent {
  public:
    QString Text(int32_t number) override;

    // The text for any 32-bit number; never empty.
    static QString textFor(int32_t number);
    // True when textFor gives the generic text for this number.
    static bool isGeneric(int32_t number);
};

}  // namespace platform::win32

#pragma once
// What the user dialogs report back to, and the choice they act on: the window that opened
// them takes the answer through these setters and then acts on it.
#include <cstdint>

#include "core/HandOver.h"

class QWidget;

class UserDialogCaller {
  public:
    virtual ~UserDialogCaller() = default;
    // The window the dialog belongs to.
    virtual QWidget* dialogOwner() = 0;
    // The domain or computer the calling window lists.
    virtual const core::Snapshot& snapshot() const = 0;
    virtual void setIsChangeUserOK(bool value) = 0;
    virtual void setDaysToExpire(int32_t value) = 0;
};

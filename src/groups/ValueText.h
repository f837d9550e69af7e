#pragma once
// Shows a directory value as one line of text: several values (a multi-valued "memberOf" or
// "description") are joined by "; ", and null or no value gives empty text.
#include <QString>

#include "directory/Variant.h"

namespace groups {

// Throws DirError only for a value that has no text form at all (an object).
QString ValueText(const directory::Variant& value);

}  // namespace groups

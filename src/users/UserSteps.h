#pragma once
// The pieces every account operation's failure-tolerant run is made of: the typed view of an
// account that may not have been bound, and the end of the run that reports its last failure.
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"

namespace users {

// The user view of the object; fails as the directory does when it was never bound.
directory::IADsUser userView(const directory::ObjectPtr& user);

// True when every step went through; otherwise shows "Error: " and the last failure.
bool finish(const directory::Tolerant& run);

}  // namespace users

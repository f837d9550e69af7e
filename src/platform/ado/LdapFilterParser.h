#pragma once
// Reads a search filter in the LDAP string form: "(&(objectCategory=person)(name=a*))", or
// one condition without its parentheses ("objectCategory=computer"). Throws DirError
// E_ADS_INVALID_FILTER, saying what is wrong and where, for a text that is not a filter.
#include <QString>

#include "platform/ado/Filter.h"

namespace platform::ado {

// Filters nest at most this deep; deeper texts are refused rather than risking the stack.
constexpr int kMaxFilterDepth = 100;

FilterPtr parseLdapFilter(const QString& text);

}  // namespace platform::ado

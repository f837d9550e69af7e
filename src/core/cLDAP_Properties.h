#pragma once
// Lists the properties that a directory object's schema class declares, with the values the
// object holds for them: one line "name(syntax):value" per property that has a value, in the
// schema's order.
#include "directory/Variant.h"

class cLDAP_Properties {
  public:
    // Both return the text in a Variant; every failure is skipped and the listing goes on.
    directory::Variant GetMandatoryProps(const directory::ObjectPtr& xi_objContainer) const;
    directory::Variant GetOptionalProps(const directory::ObjectPtr& xi_objContainer) const;

  private:
    enum class Kind { Mandatory, Optional };
    QString ListProps(const directory::ObjectPtr& object, Kind kind) const;
};

#pragma once
// The part every object of the embedded network shares as a container: the class filter
// that its listing honours. An object that is not a container refuses a filter as every
// directory object does.
#include <QStringList>

#include "directory/IADs.h"

namespace platform::embedded {

class FilteredObject : public directory::IADs {
  public:
    QStringList Filter() const override;
    void SetFilter(const QStringList& classes) override;

  protected:
    // The classes the filter keeps, folded; empty for no filter.
    QStringList filterKeys() const;

  private:
    QStringList m_filter;
};

}  // namespace platform::embedded

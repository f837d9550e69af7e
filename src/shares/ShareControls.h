#pragma once
// The controls of the Shares window that ShareInfo enables or disables by name, so that a
// value the running account may not read cannot be edited: the window implements it.
#include <QString>

namespace shares {

class ShareControls {
  public:
    virtual ~ShareControls() = default;
    virtual void EnableControl(const QString& xi_strControlName, bool xi_blnEnabled) = 0;
};

}  // namespace shares

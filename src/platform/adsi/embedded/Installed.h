#pragma once
// The network the platform installed, for the lookups that are not bound by path.
#include <memory>

namespace platform::embedded {

class Network;

// nullptr when no network is installed.
std::shared_ptr<Network> installedNetwork();

}  // namespace platform::embedded

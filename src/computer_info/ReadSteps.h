#pragma once
// The reads a computer-information window runs when it loads: each runs even when one before
// it failed, so that what can be read is shown, and a failure is reported once, as
// "Error: " and its description, instead of once per read.
#include <functional>
#include <initializer_list>

namespace computer_info {

void runReportingOnce(std::initializer_list<std::function<void()>> xi_steps);

}  // namespace computer_info

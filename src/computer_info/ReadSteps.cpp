/*
 * Runs the given steps in order through one Tolerant, which remembers failures, and afterwards
 * shows a single message with the last error, so earlier ones go unmentioned when several fail.
 */
#include "computer_info/ReadSteps.h"

#include "directory/Tolerant.h"
#include "ui/Services.h"

namespace computer_info {

void runReportingOnce(std::initializer_list<std::function<void()>> xi_steps) {
    directory::Tolerant steps;
    for (const std::function<void()>& step : xi_steps) steps.run(step);
    if (steps.failed()) ui::msgBox(QStringLiteral("Error: ") + steps.lastError()->description());
}

}  // namespace computer_info

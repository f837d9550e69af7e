#pragma once
// What the queue and job operations share: the class they ask for, property reads that keep
// going after a failure, the walk of a container or collection, and the one message for a
// computer that was never bound.
#include <QString>
#include <functional>

#include "directory/IADs.h"
#include "directory/Tolerant.h"

namespace printers {

inline const QString kPrintQueueClass = QStringLiteral("PrintQueue");

// Runs one read; a directory failure leaves whatever it would have set as it was.
template <typename Read>
void quietly(Read&& read) {
    directory::Tolerant().run(std::forward<Read>(read));
}

// What a walk that fails before its first element does: end there quietly, or also show the
// failure ("Error: " and its description), where an empty list would read as "none there".
enum class EmptyWalkFailure { Quiet, Shown };

// Hands each element to visit, until visit gives false. A walk that cannot start, or cannot
// go past an element, ends there: what was visited stays.
void forEachObject(const directory::ObjectPtr& container,
                   const std::function<bool(const directory::ObjectPtr&)>& visit,
                   EmptyWalkFailure failure = EmptyWalkFailure::Quiet);

// "Could not get the computer object for the computer, " and the computer's name.
void showNoComputer(const QString& computerName);

}  // namespace printers

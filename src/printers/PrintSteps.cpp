/*
 * Holds the walk and the message that the queue and job operations have in common.
 */
#include "printers/PrintSteps.h"

#include <memory>

#include "directory/DirError.h"
#include "ui/Services.h"

namespace printers {

void forEachObject(const directory::ObjectPtr& container,
                   const std::function<bool(const directory::ObjectPtr&)>& visit) {
    std::unique_ptr<directory::Enumerator> walk;
    quietly([&] { walk = container->NewEnum(); });
    if (!walk) return;
    for (;;) {
        directory::ObjectPtr next;
        try {
            next = walk->Next();
        } catch (const directory::DirError&) {
            return;
        }
        // A null element marks the end. visit runs outside the try, so a DirError it throws
        // reaches the caller instead of passing for the end of the walk.
        if (!next || !visit(next)) return;
    }
}

void showNoComputer(const QString& computerName) {
    ui::msgBox(QStringLiteral("Could not get the computer object for the computer, ") +
               computerName);
}

}  // namespace printers

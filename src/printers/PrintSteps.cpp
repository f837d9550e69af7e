#include "printers/PrintSteps.h"

#include <memory>

#include "directory/DirError.h"
#include "ui/Services.h"

namespace printers {

void forEachObject(const directory::ObjectPtr& container,
                   const std::function<bool(const directory::ObjectPtr&)>& visit,
                   EmptyWalkFailure failure) {
    bool visited = false;
    auto failed = [&](const directory::DirError& e) {
        if (!visited && failure == EmptyWalkFailure::Shown)
            ui::msgBox(QStringLiteral("Error: ") + e.description());
    };
    std::unique_ptr<directory::Enumerator> walk;
    try {
        walk = container->NewEnum();
    } catch (const directory::DirError& e) {
        return failed(e);
    }
    if (!walk) return;
    for (;;) {
        directory::ObjectPtr next;
        try {
            next = walk->Next();
        } catch (const directory::DirError& e) {
            return failed(e);
        }
        if (!next || !visit(next)) return;
        visited = true;
    }
}

void showNoComputer(const QString& computerName) {
    ui::msgBox(QStringLiteral("Could not get the computer object for the computer, ") +
               computerName);
}

}  // namespace printers

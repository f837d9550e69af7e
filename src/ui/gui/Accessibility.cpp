#include "ui/gui/Accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QTabBar>

#include "ui/gui/TabBarAccessible.h"
#include "ui/gui/ValueLabel.h"
#include "ui/gui/ValueLabelAccessible.h"

namespace ui {

namespace {

// Asked once for every class of an object's hierarchy, most derived first; answering on the
// first ask covers subclasses such as a wrapping value label.
QAccessibleInterface* accessibleFor(const QString& /*className*/, QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object); label && isValueLabel(label))
        return new ValueLabelAccessible(label);
    if (auto* bar = qobject_cast<QTabBar*>(object)) return new TabBarAccessible(bar);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

}  // namespace ui
